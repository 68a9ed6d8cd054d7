// SDL's mouse, touch, wheel and key events into the input layer's feed.
#pragma once

#include "platform/desktop/FingerTable.h"
#include "platform/desktop/WheelPinch.h"

#include <glm/vec2.hpp>

union SDL_Event;

namespace engine {
class IInputFeed;
}

namespace platform {

// - Mouse buttons and motion as the pointer (touch-made copies of them are dropped: the
//   fingers themselves come through).
// - Touch fingers through the finger table, their 0-to-1 positions scaled to window pixels.
// - The wheel both as wheel notches and as a pinch of two made-up fingers (WheelPinch).
// - Keys by meaning (engine::Key): Escape and the Android back key as the back button, both +
//   keys and the keypad's as Plus, digits of the row and of the keypad alike, W A S D by place.
//   Held keys repeat nothing: the game reads them held.
class InputBridge {
public:
    explicit InputBridge(engine::IInputFeed& feed) : feed_(feed) {}

    // Feeds the event if it is input; returns whether it was. windowSize in screen points.
    bool Handle(const SDL_Event& event, glm::ivec2 windowSize, double now);
    // Once a frame, for the wheel pinch.
    void Step(double now) { pinch_.Step(now, feed_); }
    // Every finger is lost (focus gone): the input layer ends them as canceled.
    void CancelFingers();
    const FingerTable& Fingers() const { return fingers_; }

private:
    bool HandleMouse(const SDL_Event& event);
    bool HandleFinger(const SDL_Event& event, glm::ivec2 windowSize);
    bool HandleKey(const SDL_Event& event);

    engine::IInputFeed& feed_;
    FingerTable fingers_;
    WheelPinch pinch_{fingers_};
    glm::vec2 pointer_{0.0f};
};

} // namespace platform
