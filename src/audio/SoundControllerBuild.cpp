// Building the sound controller: effect clips named after their sounds, and the music loop on the music source.
#include "audio/SoundController.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <string>

namespace mt {

namespace {

// The clip the platform knows as the background loop; its length is the loop's.
constexpr const char* kMusicClip = "Music";
constexpr float kMusicSeconds = 16.0f;

engine::AudioClipRef Clip(std::string name, float seconds) {
    return std::make_shared<engine::AudioClip>(engine::AudioClip{std::move(name), seconds});
}

std::shared_ptr<SoundData> EffectSounds() {
    // Every sound has its clip; the desktop front end gives them their real audio.
    auto data = std::make_shared<SoundData>();
    for (SoundType type : {SoundType::BallImpact1, SoundType::BallImpact2, SoundType::BallImpact3, SoundType::Win,
                           SoundType::BGMagnet, SoundType::Click})
        data->soundCollection[type] = Clip(std::string(SoundTypeName(type)), 0.3f);
    return data;
}

engine::AudioSource* Source(const std::string& name, engine::GameObject& root) {
    engine::GameObject* object = engine::GameObject::Create(name, &root.GetTransform());
    return object->AddComponent<engine::AudioSource>();
}

} // namespace

SoundController* SoundController::Ensure(bool persistent) {
    if (SoundController* existing = engine::World::Current().FindObjectOfType<SoundController>()) return existing;
    engine::GameObject* root = engine::GameObject::Create("SoundController");
    auto* sound = root->AddComponent<SoundController>();
    sound->_isPersistent = persistent;
    sound->soundSource = Source("soundSource", *root);
    engine::AudioSource* music = Source("musicSource", *root);
    // The controller starts the loop when it reads the music switch: playing on its own at
    // wake-up would sound for a moment even with music switched off.
    music->SetPlayOnAwake(false);
    music->SetLoop(true);
    music->SetVolume(kMusicVolume);
    music->SetClip(Clip(kMusicClip, kMusicSeconds));
    sound->musicSource = music;
    sound->EffectSoundData(EffectSounds());
    sound->musicData = sound->EffectSoundData();
    return sound;
}

} // namespace mt
