// A particle effect that a scene control can set off.
#pragma once

#include "engine/core/Handle.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"

namespace mt {

class FxController : public engine::Cloneable<FxController> {
public:
    engine::Handle<engine::ParticleSystem> _particleSystem;

    void Play() {
        if (engine::ParticleSystem* fx = _particleSystem.Get()) fx->Play();
    }

    void OnCloned(const engine::CloneMap& map) override { _particleSystem = map.Remap(_particleSystem); }
};

} // namespace mt
