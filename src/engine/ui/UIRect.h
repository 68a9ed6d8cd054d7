// A rectangle on the UI: its bottom-left corner and its size, y growing upwards.
#pragma once

#include <glm/vec2.hpp>

namespace engine {

struct UIRect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 Max() const { return min + size; }
    glm::vec2 Center() const { return min + size * 0.5f; }
    // Point at fractions of the size (0,0 bottom left, 1,1 top right).
    glm::vec2 At(glm::vec2 fraction) const { return min + size * fraction; }
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

} // namespace engine
