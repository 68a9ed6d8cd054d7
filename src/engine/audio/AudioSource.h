// A sound player on an object: volume and play settings (the mixer behind it lives in the platform).
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

#include <deque>
#include <vector>

namespace engine {

class AudioSource : public Cloneable<AudioSource> {
public:
    float Volume() const { return volume_; }
    void SetVolume(float volume); // clamped to [0, 1]
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool Mute() const { return mute_; }
    void SetMute(bool mute) { mute_ = mute; }
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool playOnAwake) { playOnAwake_ = playOnAwake; }

    // Playback. The mixer behind the source is the platform's; headless nothing is heard and this
    // state (what sounds, how far in) is all there is. Time runs unscaled, as sound does.
    const AudioClipRef& Clip() const { return clip_; }
    void SetClip(AudioClipRef clip);
    // Plays the clip from its start, or on from where Pause left it. A source that is not active
    // and enabled refuses, with a log line.
    void Play();
    // Stops the clip and every one-shot still sounding.
    void Stop();
    void Pause();
    // The clip is sounding: playing, not paused, not yet at its end (a looped clip never is).
    bool IsPlaying() const { return playing_ && !paused_; }
    float Time() const { return time_; } // seconds into the clip
    // Plays a clip once over whatever already sounds on the source.
    void PlayOneShot(const AudioClipRef& clip, float volumeScale = 1.0f);
    int OneShotCount() const { return oneShotCount_; } // one-shots started on this source
    // The latest one-shots started, oldest first, each numbered by OneShotCount at its start, so
    // a mixer that looks once a frame finds every one of them, however many came in that frame.
    struct OneShotStart {
        AudioClipRef clip;
        float volumeScale = 1.0f;
        int serial = 0;
    };
    static constexpr std::size_t kRecentOneShots = 32;
    const std::deque<OneShotStart>& RecentOneShots() const { return recentOneShots_; }
    // Stop calls so far, and OneShotCount at the latest: one-shots up to it were silenced.
    int StopCount() const { return stopCount_; }
    int StoppedAtOneShot() const { return stoppedAtOneShot_; }
    int SoundingOneShots() const { return static_cast<int>(oneShots_.size()); }
    const AudioClipRef& LastOneShot() const { return lastOneShot_; }
    float LastOneShotVolumeScale() const { return lastOneShotScale_; }

    void OnEnable() override; // plays the clip when PlayOnAwake is set
    void Update() override;
    void OnDisable() override; // a disabled source falls silent

private:
    bool CanPlay() const;
    void AdvanceClip(float seconds);

    AudioClipRef clip_;
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0.0f;
    std::vector<float> oneShots_; // seconds left of each one-shot still sounding
    int oneShotCount_ = 0;
    std::deque<OneShotStart> recentOneShots_;
    int stopCount_ = 0;
    int stoppedAtOneShot_ = 0;
    AudioClipRef lastOneShot_;
    float lastOneShotScale_ = 0.0f;

    float volume_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;
};

} // namespace engine
