// A sound player on an object: volume and play settings (the mixer behind it lives in the platform).
#pragma once

#include "engine/scene/Component.h"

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

private:
    float volume_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;
};

} // namespace engine
