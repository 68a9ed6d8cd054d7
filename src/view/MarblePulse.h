// Makes one marble swell and shrink for a while, so the eye finds it; the marble always ends at its own size.
#pragma once

#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"

#include <glm/vec3.hpp>

namespace mt {

class Marbles;

// Lives on the marble's object, added the first time the marble pulses. The swelling is a tween
// (so the renderer knows the marble is moving) whose writes go through this component; when the
// marble's object is deactivated (its model goes back to the pool) the pulse stops and the marble
// gets its size back, so a pooled model never keeps a marble caught half way.
class MarblePulse : public engine::Component {
public:
    static constexpr float kSwell = 1.35f;       // size at the top of a beat, times the rest size
    static constexpr float kBeatSeconds = 0.25f; // one way, rest to swollen

    // Pulses the marble for about that long (whole beats), starting over if it already pulses.
    static MarblePulse& Pulse(Marbles& marble, float seconds);

    bool IsPulsing() const { return tween_.IsActive(); }
    glm::vec3 RestScale() const { return restScale_; }

    void OnDisable() override { Stop(); }

private:
    void Begin(float seconds);
    void Stop();
    // Back to the rest size, once, however the pulse ended.
    void Rest();

    engine::TweenHandle tween_;
    bool swollen_ = false; // the scale may differ from the rest size
    glm::vec3 restScale_{1.0f};
    float phase_ = 0.0f;
};

} // namespace mt
