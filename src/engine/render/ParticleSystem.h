// A particle effect on an object: played and stopped by the game, drawn by the renderer if any.
#pragma once

#include "engine/scene/Component.h"

namespace engine {

// Headless it draws nothing; it only keeps the state the game and tests can see. A play that is
// not looped ends by itself after `duration` seconds of game time, as a one-burst effect does.
class ParticleSystem : public Cloneable<ParticleSystem> {
public:
    float duration = 1.0f;
    bool loop = false;

    // Starts (or restarts) the effect.
    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    // How many times Play was called, for whoever wants to know an effect went off.
    int PlayCount() const { return playCount_; }

    void Update() override;

private:
    bool playing_ = false;
    int playCount_ = 0;
    double startTime_ = 0.0;
};

} // namespace engine
