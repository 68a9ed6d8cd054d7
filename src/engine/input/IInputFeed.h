// The raw events a platform backend (or a script) hands to the input layer.
#pragma once

#include "engine/input/Key.h"
#include "engine/input/Pad.h"

#include <glm/vec2.hpp>

namespace engine {

// Positions are window pixels with the origin at the TOP left, as windowing libraries report
// them; the input layer flips them to the bottom-left screen convention itself. Events may come
// at any time between frames: they are queued and take effect at the start of the next frame.
// Mouse buttons: 0 primary, 1 secondary, 2 middle. Finger ids only need to be unique among the
// fingers currently down.
class IInputFeed {
public:
    virtual ~IInputFeed() = default;

    virtual void PointerDown(int button, glm::vec2 windowPos) = 0;
    virtual void PointerUp(int button, glm::vec2 windowPos) = 0;
    virtual void PointerMove(glm::vec2 windowPos) = 0;
    virtual void FingerDown(int id, glm::vec2 windowPos) = 0;
    virtual void FingerMove(int id, glm::vec2 windowPos) = 0;
    virtual void FingerUp(int id, glm::vec2 windowPos) = 0;
    // Every finger down is lost at once (the window lost focus, the touch device went away):
    // they end as Canceled.
    virtual void CancelFingers() = 0;
    // Wheel notches this event, positive away from the user.
    virtual void Wheel(float dy) = 0;
    virtual void Key(engine::Key key, bool down) = 0;
    // The game controller: a button, or an axis's new position (see PadAxis for the ranges).
    virtual void PadButton(engine::PadButton button, bool down) = 0;
    virtual void PadAxis(engine::PadAxis axis, float value) = 0;
    // Takes effect at once, so objects built before the first frame already see the window size.
    virtual void SetScreenSize(int width, int height) = 0;
};

} // namespace engine
