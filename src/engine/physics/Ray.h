// A ray for picking: an origin and a direction (any length; casts normalise it themselves).
#pragma once

#include <glm/vec3.hpp>

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

} // namespace engine
