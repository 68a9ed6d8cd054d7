// Base of everything the UI draws: a colour and whether the pointer can hit it.
#pragma once

#include "engine/scene/Component.h"

#include <glm/vec4.hpp>

namespace engine {

// A graphic that is a raycast target stops the pointer: the topmost one under a press takes it
// (for the nearest pointer handler on its object or above), and nothing behind it sees it.
class Graphic : public Component {
public:
    glm::vec4 Color() const { return color_; }
    void SetColor(glm::vec4 color) { color_ = color; }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }

protected:
    explicit Graphic(glm::vec4 color = glm::vec4(1.0f)) : color_(color) {}

private:
    glm::vec4 color_;
    bool raycastTarget_ = true;
};

} // namespace engine
