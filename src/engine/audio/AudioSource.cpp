// Audio source settings and its playback state.
#include "engine/audio/AudioSource.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AudioSource::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

// One-shots already sounding carry on; the new clip waits for Play.
void AudioSource::SetClip(AudioClipRef clip) {
    clip_ = std::move(clip);
    playing_ = paused_ = false;
    time_ = 0.0f;
}

bool AudioSource::CanPlay() const {
    if (IsActiveAndEnabled()) return true;
    Log::Warn("Can not play a disabled audio source ({})", GetGameObject().Name());
    return false;
}

void AudioSource::Play() {
    if (!CanPlay() || !clip_) return;
    // Only a paused clip resumes; Play on a clip already sounding restarts it.
    if (!paused_) time_ = 0.0f;
    playing_ = true;
    paused_ = false;
}

void AudioSource::Stop() {
    playing_ = paused_ = false;
    time_ = 0.0f;
    oneShots_.clear();
    ++stopCount_;
    // After five one-shots this is 5: serials 1 to 5 are silenced, and the next, 6, sounds.
    stoppedAtOneShot_ = oneShotCount_;
}

void AudioSource::Pause() {
    // playing_ stays true under a pause. Without a playing clip this does nothing, so the next
    // Play starts at 0.
    if (playing_) paused_ = true;
}

void AudioSource::PlayOneShot(const AudioClipRef& clip, float volumeScale) {
    if (!clip || !CanPlay()) return;
    oneShots_.push_back(clip->length);
    ++oneShotCount_;
    recentOneShots_.push_back({clip, volumeScale, oneShotCount_});
    if (recentOneShots_.size() > kRecentOneShots) recentOneShots_.pop_front();
    lastOneShot_ = clip;
    lastOneShotScale_ = volumeScale;
}

void AudioSource::Update() {
    const float dt = World::Current().GetClock().UnscaledDeltaTime();
    if (IsPlaying()) AdvanceClip(dt);
    // One-shots run down even while the clip is paused.
    for (float& left : oneShots_)
        left -= dt;
    std::erase_if(oneShots_, [](float left) { return left <= 0.0f; });
}

// Needs a clip, which holds because playing_ is set only with one and SetClip clears it.
void AudioSource::AdvanceClip(float seconds) {
    time_ += seconds;
    if (time_ < clip_->length) return;
    if (loop_ && clip_->length > 0.0f) {
        // A looped 2 s clip reaching 2.2 s goes on from 0.2 s. A zero length ends below instead,
        // as fmod by zero gives NaN.
        time_ = std::fmod(time_, clip_->length);
        return;
    }
    playing_ = false;
    time_ = 0.0f;
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

} // namespace engine
