// The game's polling input API: buttons, pointer position, touches, axes, keys, screen size.
#pragma once

#include "engine/input/InputSystem.h"

#include <string_view>

namespace engine {

// Static access to the current World's InputSystem, for game code that reads input anywhere.
// Everything holds for the whole frame; see InputSystem for the touch, mouse and axis rules.
class Input {
public:
    static bool GetMouseButton(int button) { return System().GetMouseButton(button); }
    static bool GetMouseButtonDown(int button) { return System().GetMouseButtonDown(button); }
    static bool GetMouseButtonUp(int button) { return System().GetMouseButtonUp(button); }
    // Screen pixels from the bottom left.
    static glm::vec2 MousePosition() { return System().MousePosition(); }
    static int TouchCount() { return System().TouchCount(); }
    static Touch GetTouch(int index) { return System().GetTouch(index); }
    // "Mouse X", "Mouse Y", "Mouse ScrollWheel".
    static float GetAxis(std::string_view name) { return System().GetAxis(name); }
    static bool GetKeyDown(Key key) { return System().GetKeyDown(key); }
    static bool GetKey(Key key) { return System().GetKey(key); }
    static bool GetKeyUp(Key key) { return System().GetKeyUp(key); }
    static bool GetPadButton(PadButton button) { return System().GetPadButton(button); }
    static bool GetPadButtonDown(PadButton button) { return System().GetPadButtonDown(button); }
    static bool GetPadButtonUp(PadButton button) { return System().GetPadButtonUp(button); }
    static float GetPadAxis(PadAxis axis) { return System().GetPadAxis(axis); }
    // Wheel notches this frame.
    static float MouseScroll() { return System().MouseScroll(); }
    static int ScreenWidth() { return System().ScreenWidth(); }
    static int ScreenHeight() { return System().ScreenHeight(); }

    static InputSystem& System();
};

} // namespace engine
