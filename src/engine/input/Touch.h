// One finger on the screen as the game polls it: id, position, movement this frame and phase.
#pragma once

#include <glm/vec2.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Positions are screen pixels from the bottom left. deltaPosition is the movement since the
// previous frame, zero on the frame the touch began.
struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

} // namespace engine
