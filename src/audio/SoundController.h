// The scene-wide sound player: effects and music on two audio sources, and the three audio switches.
#pragma once

#include "audio/SoundData.h"
#include "audio/SoundType.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Handle.h"
#include "util/Singleton.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class AudioSource;
}

namespace mt {

// Sound off disables the effects source, so every effect operation returns without playing;
// music off pauses the music source. The controller makes no haptic feedback: callers that
// vibrate read IsVibrationOn() first. Each switch change is stored at once under "sound",
// "music" or "vibration" in the save store.
class SoundController : public Singleton<SoundController> {
public:
    static constexpr float kMusicVolume = 0.5f;

    // The controller already there (the start-up scene's, kept across scene loads), or a new
    // one: every scene that plays sound can be loaded first.
    static SoundController* Ensure(bool persistent);

    engine::Handle<engine::AudioSource> soundSource; // effects
    engine::Handle<engine::AudioSource> musicSource;
    std::shared_ptr<SoundData> musicData;

    // Reads the switches first, then registers as the instance.
    void Awake() override;

    // Effect clips.
    std::shared_ptr<SoundData> EffectSoundData() const { return effectSoundData; }
    void EffectSoundData(std::shared_ptr<SoundData> data) { effectSoundData = std::move(data); }

    // The switches: reading gives the field, writing sets it and stores it.
    bool IsSoundOn() const { return isSoundOn; }
    void IsSoundOn(bool value);
    bool IsMusicOn() const { return isMusicOn; }
    void IsMusicOn(bool value);
    bool IsVibrationOn() const { return isVibrationOn; }
    void IsVibrationOn(bool value);

    // Reads the three switches (default on), then applies sound and music.
    void Init();
    void SetSoundOn(bool isOn);
    void SetMusicOn(bool isOn);
    void SetVibrationOn(bool isOn);

    // Effects, played once over whatever already sounds on the effects source.
    void PlayOneShot(SoundType soundType, float volumeScale);
    void PlaySoundBallImpactDrop(int value);
    void PlayOneShot(const std::vector<SoundType>& soundTypes);
    // One of the types at random.
    void PlayOneShot(float volumeScale, const std::vector<SoundType>& soundTypes);
    void PlayOneShot(const engine::AudioClipRef& sound, float volumeScale);
    // Ignores the sound switch, and fades the effects source out from 0.8 s on.
    void PlayOneShotEffect(SoundType soundType, float volumeScale);
    void StopSound();
    void StopSourceSound();

    // Plays a clip once, then runs finishedAction (by default: back to the previous clip).
    void PlayMusic(SoundType soundType, std::function<void()> finishedAction = {});
    void PlayMusic(const engine::AudioClipRef& clip, std::function<void()> finishedAction = {});
    // Cross-fades the music source to the clip (down to 0.1 over 1 s, then up to volume over 1 s).
    void ChangeBackgroundMusic(SoundType soundType, float volume, bool isLoop);
    void ChangeBackgroundMusic(const engine::AudioClipRef& audio, float volume, bool isLoop);
    // Stops the music and ends every pending fade-out, finish wait and cross-fade.
    void StopMusic();

private:
    bool EffectsEnabled() const;
    bool MusicEnabled() const;
    void PlayEffectClip(const engine::AudioClipRef& clip, float volumeScale);
    engine::Routine EffectFadeOut();
    engine::Routine WaitMusicFinished(std::function<void()> finishedAction);
    engine::Routine CrossFade(engine::AudioClipRef clip, float volume, bool isLoop);

    std::shared_ptr<SoundData> effectSoundData;
    bool isSoundOn = true;
    bool isMusicOn = true;
    bool isVibrationOn = true;
};

} // namespace mt
