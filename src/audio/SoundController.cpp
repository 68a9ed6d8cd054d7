// Sound effects, music and the audio switches on the effects and music sources.
#include "audio/SoundController.h"

#include "catalogue/PlayerPrefParameter.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/routine/WaitUtils.h"
#include "engine/scene/World.h"
#include "engine/storage/SaveStore.h"
#include "engine/tween/Tweens.h"

#include <exception>
#include <string>

namespace mt {

namespace {

// Plays effects and music on two audio sources and ties both to switches kept in the save store. A
// play request passes a guard, finds its clip in a sound table if it was given a type, and ends on
// one of the sources. Fade-outs, the wait for a clip's end and cross-fades then run on as
// coroutines. They share the sources' volume, clip and loop flag with later calls, so a change to
// one path can be heard in another. Awake runs Init before registering the instance, so the stored
// switches are applied by then.
constexpr float kFadeOutPerSecond = 0.35f;
constexpr float kCrossFadeLowVolume = 0.1f;
constexpr float kCrossFadeSeconds = 1.0f;
constexpr float kBackgroundReturnVolume = 0.3f;

// A switch as stored; nothing stored, or a value that is not a bool, means on.
bool ReadSwitch(const std::string& key) {
    // Caught here, an unreadable switch doesn't end Init before the other switches are read and
    // the instance is registered.
    try {
        return engine::SaveStore::Current().Load<bool>(key, true);
    } catch (const std::exception& e) {
        engine::Log::Error("audio switch {} unreadable, taken as on: {}", key, e.what());
        return true;
    }
}

void WriteSwitch(const std::string& key, bool value) { engine::SaveStore::Current().Save<bool>(key, value); }

} // namespace

void SoundController::Awake() {
    Init();
    Singleton<SoundController>::Awake();
}

void SoundController::IsSoundOn(bool value) {
    isSoundOn = value;
    WriteSwitch(PlayerPrefParameter::SOUND, value);
}

void SoundController::IsMusicOn(bool value) {
    isMusicOn = value;
    WriteSwitch(PlayerPrefParameter::MUSIC, value);
}

void SoundController::IsVibrationOn(bool value) {
    isVibrationOn = value;
    WriteSwitch(PlayerPrefParameter::VIBRATION, value);
}

void SoundController::Init() {
    isSoundOn = ReadSwitch(PlayerPrefParameter::SOUND);
    isMusicOn = ReadSwitch(PlayerPrefParameter::MUSIC);
    isVibrationOn = ReadSwitch(PlayerPrefParameter::VIBRATION);
    // Applying goes through the setters that also save, so a default or a replaced unreadable
    // value is written back for sound and music. Vibration is only read here.
    SetSoundOn(isSoundOn);
    SetMusicOn(isMusicOn);
}

void SoundController::SetSoundOn(bool isOn) {
    IsSoundOn(isOn);
    // EffectsEnabled tests this flag, so the switch also holds for plays that never look at
    // isSoundOn, such as those given a clip.
    if (engine::AudioSource* source = soundSource.Get()) source->SetEnabled(isOn);
}

void SoundController::SetMusicOn(bool isOn) {
    IsMusicOn(isOn);
    engine::AudioSource* music = musicSource.Get();
    if (music == nullptr) return;
    if (isOn) music->Play();
    else music->Pause();
}

void SoundController::SetVibrationOn(bool isOn) { IsVibrationOn(isOn); }

// A missing source counts as off, which is why code behind this guard dereferences soundSource
// without a test.
bool SoundController::EffectsEnabled() const {
    const engine::AudioSource* source = soundSource.Get();
    return source != nullptr && source->Enabled();
}

// Asks the source, not isMusicOn; SetMusicOn plays or pauses the source and doesn't set this flag.
bool SoundController::MusicEnabled() const {
    const engine::AudioSource* music = musicSource.Get();
    return music != nullptr && music->Enabled();
}

void SoundController::PlayEffectClip(const engine::AudioClipRef& clip, float volumeScale) {
    engine::AudioSource& source = *soundSource.Get();
    // Set anew for each play, because EffectFadeOut may have left the shared source at zero or
    // below.
    source.SetVolume(volumeScale);
    source.PlayOneShot(clip, volumeScale);
}

void SoundController::PlayOneShot(SoundType soundType, float volumeScale) {
    if (!EffectsEnabled() || !isSoundOn || !effectSoundData) return;
    if (engine::AudioClipRef clip = effectSoundData->GetSound(soundType)) PlayEffectClip(clip, volumeScale);
}

void SoundController::PlaySoundBallImpactDrop(int value) { PlayOneShot(static_cast<SoundType>(value), 1.0f); }

void SoundController::PlayOneShot(const std::vector<SoundType>& soundTypes) { PlayOneShot(1.0f, soundTypes); }

void SoundController::PlayOneShot(float volumeScale, const std::vector<SoundType>& soundTypes) {
    if (!EffectsEnabled() || soundTypes.empty() || !effectSoundData) return;
    // The index is used unchecked, so Range has to leave out its upper bound: three types may give
    // 0, 1 or 2. The guard above has already turned away an empty list.
    const int index = engine::Random::Range(0, static_cast<int>(soundTypes.size()));
    engine::AudioClipRef clip = effectSoundData->GetSound(soundTypes[static_cast<std::size_t>(index)]);
    if (!clip) return;
    soundSource->SetLoop(false);
    PlayEffectClip(clip, volumeScale);
}

void SoundController::PlayOneShot(const engine::AudioClipRef& sound, float volumeScale) {
    if (EffectsEnabled() && sound) PlayEffectClip(sound, volumeScale);
}

void SoundController::PlayOneShotEffect(SoundType soundType, float volumeScale) {
    if (!EffectsEnabled() || !effectSoundData) return;
    engine::AudioClipRef clip = effectSoundData->GetSound(soundType);
    if (!clip) return;
    engine::AudioSource& source = *soundSource.Get();
    source.SetVolume(volumeScale);
    // The fade begins with a wait, so the clip started on the next line still sounds at
    // volumeScale at first.
    StartCoroutine(EffectFadeOut());
    source.PlayOneShot(clip, volumeScale);
}

engine::Routine SoundController::EffectFadeOut() {
    co_await engine::WaitUtils::Wait0p8Sec;
    for (;;) {
        // Looked up again in each round, as the source can disappear while the coroutine waits for
        // a frame.
        engine::AudioSource* source = soundSource.Get();
        if (source == nullptr || source->Volume() <= 0.0f) co_return;
        // Scaled by frame time, so the pace doesn't depend on the frame rate: from volume 1.0,
        // 0.35 a second reaches zero after about 2.9 s.
        source->SetVolume(source->Volume() - kFadeOutPerSecond * engine::World::Current().GetClock().DeltaTime());
        co_await engine::WaitUtils::WaitForFrame;
    }
}

void SoundController::StopSound() {
    if (EffectsEnabled()) soundSource->Stop();
}

void SoundController::StopSourceSound() {
    if (!EffectsEnabled()) return;
    // Ends tweens on the effects source, which StopSound leaves alone. EffectFadeOut is a
    // coroutine and isn't ended by this.
    engine::Tweens::Kill(*soundSource.Get());
    soundSource->Stop();
}

void SoundController::PlayMusic(SoundType soundType, std::function<void()> finishedAction) {
    if (!MusicEnabled() || !musicData) return;
    PlayMusic(musicData->GetSound(soundType), std::move(finishedAction));
}

void SoundController::PlayMusic(const engine::AudioClipRef& clip, std::function<void()> finishedAction) {
    if (!MusicEnabled() || !clip) return;
    engine::AudioSource& music = *musicSource.Get();
    // Must be read before SetClip, or the default action would return to the clip that has just
    // finished. If there was no clip, ChangeBackgroundMusic returns at once on the null one.
    engine::AudioClipRef background = music.Clip();
    music.SetClip(clip);
    // WaitMusicFinished waits for the source to stop playing, which a looping clip wouldn't do by
    // itself.
    music.SetLoop(false);
    music.Play();
    if (!finishedAction) {
        // The action runs much later, so it holds a handle and does nothing if the controller is
        // gone by then.
        engine::Handle<SoundController> self(this);
        finishedAction = [self, background] {
            if (SoundController* controller = self.Get())
                controller->ChangeBackgroundMusic(background, kBackgroundReturnVolume, false);
        };
    }
    StartCoroutine(WaitMusicFinished(std::move(finishedAction)));
}

engine::Routine SoundController::WaitMusicFinished(std::function<void()> finishedAction) {
    engine::Handle<engine::AudioSource> music = musicSource;
    // Waits are named locals: g++ 12 mis-destroys a temporary holding a lambda across co_await.
    const engine::WaitUntil finished{[music] { return music.Get() == nullptr || !music->IsPlaying(); }};
    co_await finished;
    finishedAction();
}

void SoundController::ChangeBackgroundMusic(SoundType soundType, float volume, bool isLoop) {
    if (!MusicEnabled() || !musicData) return;
    ChangeBackgroundMusic(musicData->GetSound(soundType), volume, isLoop);
}

void SoundController::ChangeBackgroundMusic(const engine::AudioClipRef& audio, float volume, bool) {
    if (!MusicEnabled() || !audio) return;
    // A clip that is loading or loaded needs no new request; CrossFade waits for the Loaded state
    // itself.
    if (audio->loadState == engine::AudioDataLoadState::Unloaded ||
        audio->loadState == engine::AudioDataLoadState::Failed)
        audio->LoadAudioData();
    // The background music always loops again, whatever the caller asked for.
    StartCoroutine(CrossFade(audio, volume, true));
}

engine::Routine SoundController::CrossFade(engine::AudioClipRef clip, float volume, bool isLoop) {
    const engine::WaitUntil loaded{[clip] { return clip->loadState == engine::AudioDataLoadState::Loaded; }};
    co_await loaded;
    // Fetched after the wait, since the source may have gone while the clip was loading.
    engine::AudioSource* music = musicSource.Get();
    if (music == nullptr) co_return;
    music->SetLoop(isLoop);
    engine::Handle<engine::AudioSource> source(music);
    // The clip is swapped at the low point. Returning from volume 0.5 to a background at 0.3 goes
    // 0.5 to 0.1 in one second, changes clip, then 0.1 to 0.3 in another.
    engine::Tweens::AudioFade(*music, kCrossFadeLowVolume, kCrossFadeSeconds)
        .OnComplete([source, clip, volume] {
            engine::AudioSource* s = source.Get();
            if (s == nullptr) return;
            s->SetClip(clip);
            s->Play();
            engine::Tweens::AudioFade(*s, volume, kCrossFadeSeconds).Detach();
        })
        .Detach();
}

void SoundController::StopMusic() {
    if (!MusicEnabled()) return;
    // CrossFade's volume fades are tweens, not coroutines, so they need this call besides
    // StopAllCoroutines. The latter also drops a pending WaitMusicFinished, whose finishedAction
    // then doesn't run.
    engine::Tweens::Kill(*musicSource.Get());
    musicSource->Stop();
    StopAllCoroutines();
}

} // namespace mt
