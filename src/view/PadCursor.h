// The controller's cursor: the right stick moves the pointer, and a visible mark shows where it is.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

namespace engine {
class Image;
}

namespace mt {

// The stick's first move starts the cursor where the pointer is (mid-screen when the mouse never
// moved); from then on it moves the
// pointer itself (so A presses there, PointerPress), kept on the screen. The mark hides once the
// mouse moves the pointer somewhere else.
class PadCursor : public engine::Component {
public:
    static constexpr float kPixelsPerSecond = 900.0f; // at full tilt

    engine::Handle<engine::Image> mark; // on the controls' own overlay canvas

    bool Shown() const { return shown_; }
    glm::vec2 Position() const { return position_; } // screen pixels from the bottom left

    void Update() override;

private:
    void PlaceMark();

    bool shown_ = false;
    glm::vec2 position_{0.0f};
};

} // namespace mt
