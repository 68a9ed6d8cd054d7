// Particle effect state: playing, its start time and how often it was played.
#include "engine/render/ParticleSystem.h"

#include "engine/scene/World.h"

namespace engine {

void ParticleSystem::Play() {
    playing_ = true;
    ++playCount_;
    startTime_ = World::Current().GetClock().Now();
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Update() {
    if (playing_ && !loop && World::Current().GetClock().Now() - startTime_ >= duration - kTimeEpsilon)
        playing_ = false;
}

} // namespace engine
