// How a particle effect looks when a renderer draws it: a burst of sparks or falling confetti.
#pragma once

#include "engine/scene/Component.h"

#include <glm/vec4.hpp>

#include <vector>

namespace engine {

// Sits next to a ParticleSystem; without one the renderer draws a small white burst. A burst
// throws sparks out from the object's world position (speed, size and gravity in world units);
// confetti rains over the whole screen in front of the model, whatever object holds it. The
// particles are a pure function of the time since Play, so drawing them needs no state.
class ParticleLook : public Cloneable<ParticleLook> {
public:
    enum class Style { Burst, Confetti };

    Style style = Style::Burst;
    int count = 24;
    float speed = 1.5f;   // burst: world units per second at launch
    float size = 0.12f;   // burst: world units
    float gravity = 2.0f; // burst: world units per second squared
    // Each particle takes one of these at random; empty means white.
    std::vector<glm::vec4> colors;
};

} // namespace engine
