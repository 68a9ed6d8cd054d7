// Keeps the whole reference layout of every canvas on screen, whatever the window's shape.
#pragma once

#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

namespace mt {

// The screens are laid out on a portrait 720x1280 reference. A window taller than that
// matches its width, a wider one its height, so the reference rectangle always fits inside the
// window whole (the spare room goes to the stretched edges) and nothing is laid out off screen.
class ScreenMatch : public engine::Component {
public:
    void LateUpdate() override;

    // The match that keeps the reference whole on a screen of this size (0 width, 1 height).
    static float MatchFor(glm::vec2 screen, glm::vec2 reference);

private:
    glm::vec2 applied_{0.0f};
};

} // namespace mt
