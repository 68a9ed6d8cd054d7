// The flying marble: carries a colour to its target and, once landed, shakes the marbles it touches.
#pragma once

#include "engine/core/Handle.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"

namespace mt {

class ColoredMarbles : public engine::Cloneable<ColoredMarbles> {
public:
    static constexpr float kShakeSeconds = 0.2f;
    static constexpr float kShakeStrength = 0.0005f;
    static constexpr int kShakeVibrato = 35;
    static constexpr float kShakeRandomness = 180.0f;

    engine::Handle<engine::MeshRenderer> MeshRenderer;
    engine::Handle<engine::Collider> Collider; // off in flight, on once landed
    engine::Handle<engine::ParticleSystem> fxLight;

    void PlayFx();
    // A neighbour touched by the landed marble shakes once; it is untagged while it shakes so
    // that a second landing nearby does not shake it again meanwhile.
    void OnTriggerEnter(engine::GameObject& other) override;

    void OnCloned(const engine::CloneMap& map) override;
};

} // namespace mt
