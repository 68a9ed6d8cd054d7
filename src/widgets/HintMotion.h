// Keeps a tutorial hand moving the way its gesture goes: a tap, a sideways drag, a pinch, or a nudge towards a button.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

namespace engine {
class GameObject;
class RectTransform;
} // namespace engine

namespace mt {

// Moves `hand` around the place it was laid out at, on a loop of `period` game seconds that
// starts over whenever the hint shows again.
class HintMotion : public engine::Component {
public:
    enum class Motion { Tap, Sweep, Pinch, Nudge };

    Motion motion = Motion::Tap;
    engine::Handle<engine::RectTransform> hand;
    engine::Handle<engine::GameObject> ripple; // shown at the bottom of a tap
    glm::vec2 direction{0.0f, 1.0f};           // of a nudge
    float amplitude = 40.0f;                   // reference pixels
    float period = 1.4f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    glm::vec2 base_{0.0f};
    double start_ = 0.0;
};

} // namespace mt
