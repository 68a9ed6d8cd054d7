// What lies on top of the screens: the topmost open popup, its buttons, and the one that dismisses it.
#pragma once

#include <glm/vec2.hpp>

#include <vector>

namespace engine {
class Button;
class GameObject;
} // namespace engine

namespace mt {

// A popup is an enabled overlay canvas drawn above the colouring screen's HUD with a button on
// it: the game's popups, the welcome panel, the no-connection panel, the help, the ad overlays
// and the review sheet (ad views in place have no button and do not count). The controls' own
// overlay (focus ring, controller cursor) is tagged kNotAPopup and never counts either.
class PopupStack {
public:
    static constexpr int kAboveScreens = 10; // the HUD's sorting order: popups draw above it
    static constexpr const char* kNotAPopup = "NotAPopup";

    // The topmost popup's object, or nullptr when only screens are open.
    static engine::GameObject* Top();
    // The popup's buttons that take a press now, in reading order (top row first, left to right).
    static std::vector<engine::Button*> Buttons(const engine::GameObject& popup);
    // Presses the popup's closing button (close, later, no thanks, continue, ...) as a click
    // would; false when it has none, as a panel that blocks play until it is dealt with.
    static bool Dismiss(const engine::GameObject& popup);
    // Where a button lies on the screen (pixels from the bottom left): its centre and size.
    static bool ScreenRect(const engine::Button& button, glm::vec2& centre, glm::vec2& size);
};

} // namespace mt
