// Event translation: SDL's coordinates and ids into the feed's window pixels and small finger ids.
#include "platform/desktop/InputBridge.h"

#include "engine/input/IInputFeed.h"

#include <SDL.h>

#include <optional>

namespace platform {

namespace {

// The feed numbers buttons left 0, right 1, middle 2, unlike SDL, which puts middle before right.
// Further buttons have no number, and their events count as not handled.
std::optional<int> ButtonOf(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return std::nullopt;
    }
}

// Works by offset, so Digit0 to Digit9 must stay consecutive in engine::Key: SDLK_7 is 7 past
// SDLK_0 and gives Digit7. SDL's keypad codes run from 1 to 9 with 0 after them, so keypad 0 needs
// its own test and the others count from Digit1: keypad 3 is Digit1 + 2.
std::optional<engine::Key> DigitOf(SDL_Keycode key) {
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<engine::Key>(static_cast<int>(engine::Key::Digit0) + (key - SDLK_0));
    if (key == SDLK_KP_0) return engine::Key::Digit0;
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return static_cast<engine::Key>(static_cast<int>(engine::Key::Digit1) + (key - SDLK_KP_1));
    return std::nullopt;
}

// W A S D turn the model by where they sit, so other layouts (Z Q S D) steer the same way.
std::optional<engine::Key> PlaceOf(SDL_Scancode code) {
    switch (code) {
    case SDL_SCANCODE_W:
        return engine::Key::W;
    case SDL_SCANCODE_A:
        return engine::Key::A;
    case SDL_SCANCODE_S:
        return engine::Key::S;
    case SDL_SCANCODE_D:
        return engine::Key::D;
    default:
        return std::nullopt;
    }
}

// Position is tried before meaning. On a layout that types r where S sits on a US board, that key
// gives S and never reaches the R case below.
std::optional<engine::Key> KeyOf(const SDL_Keysym& keysym) {
    if (std::optional<engine::Key> place = PlaceOf(keysym.scancode)) return place;
    if (std::optional<engine::Key> digit = DigitOf(keysym.sym)) return digit;
    switch (keysym.sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return engine::Key::Escape;
    case SDLK_F9:
        return engine::Key::F9;
    case SDLK_F1:
        return engine::Key::F1;
    case SDLK_SPACE:
        return engine::Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return engine::Key::Return;
    case SDLK_TAB:
        return engine::Key::Tab;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return engine::Key::Shift;
    case SDLK_UP:
        return engine::Key::Up;
    case SDLK_DOWN:
        return engine::Key::Down;
    case SDLK_LEFT:
        return engine::Key::Left;
    case SDLK_RIGHT:
        return engine::Key::Right;
    case SDLK_PLUS:
    case SDLK_EQUALS: // the + key of US-style boards, unshifted
    case SDLK_KP_PLUS:
        return engine::Key::Plus;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
        return engine::Key::Minus;
    case SDLK_PAGEUP:
        return engine::Key::PageUp;
    case SDLK_PAGEDOWN:
        return engine::Key::PageDown;
    case SDLK_r:
        return engine::Key::R;
    case SDLK_h:
        return engine::Key::H;
    case SDLK_QUESTION:
        return engine::Key::Question;
    case SDLK_SLASH: // ? is Shift and / on US-style boards
        if ((keysym.mod & KMOD_SHIFT) != 0) return engine::Key::Question;
        return std::nullopt;
    case SDLK_p:
        return engine::Key::P;
    default:
        return std::nullopt;
    }
}

} // namespace

// The return value tells whether the event was passed on as input, so unmapped keys and buttons,
// and touch-made mouse events, return false.
bool InputBridge::Handle(const SDL_Event& event, glm::ivec2 windowSize, double now) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
        return HandleMouse(event);
    case SDL_MOUSEWHEEL:
        // A purely horizontal scroll has no vertical part and is not treated as input. preciseY
        // carries fractions of a notch, as smooth wheels and touchpads send them. The pinch gets
        // the pointer position last stored by HandleMouse.
        if (event.wheel.which == SDL_TOUCH_MOUSEID || event.wheel.preciseY == 0.0f) return false;
        feed_.Wheel(event.wheel.preciseY);
        pinch_.Wheel(event.wheel.preciseY, pointer_, now, feed_);
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        return HandleFinger(event, windowSize);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return HandleKey(event);
    default:
        return false;
    }
}

// Motion and button events use different members of the SDL union, so the type is checked before
// either is read. Both kinds update pointer_, which the wheel pinch uses later.
bool InputBridge::HandleMouse(const SDL_Event& event) {
    if (event.type == SDL_MOUSEMOTION) {
        if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
        pointer_ = {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
        feed_.PointerMove(pointer_);
        return true;
    }
    if (event.button.which == SDL_TOUCH_MOUSEID) return false;
    const std::optional<int> button = ButtonOf(event.button.button);
    // Returns before pointer_ is touched, so an unmapped button changes nothing.
    if (!button) return false;
    pointer_ = {static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
    if (event.type == SDL_MOUSEBUTTONDOWN) feed_.PointerDown(*button, pointer_);
    else feed_.PointerUp(*button, pointer_);
    return true;
}

bool InputBridge::HandleFinger(const SDL_Event& event, glm::ivec2 windowSize) {
    const SDL_TouchFingerEvent& f = event.tfinger;
    // SDL gives finger positions as fractions of the window: x 0.5 in a window 800 wide becomes
    // 400.
    const glm::vec2 at(f.x * static_cast<float>(windowSize.x), f.y * static_cast<float>(windowSize.y));
    if (event.type == SDL_FINGERDOWN) {
        // Down turns SDL's pair of touch and finger ids into the small id the feed uses. Moves and
        // releases look that pair up again, and when the table has no id for it the feed hears
        // nothing and the event counts as not handled.
        feed_.FingerDown(fingers_.Down(f.touchId, f.fingerId), at);
        return true;
    }
    if (event.type == SDL_FINGERMOTION) {
        const std::optional<int> id = fingers_.Find(f.touchId, f.fingerId);
        if (id) feed_.FingerMove(*id, at);
        return id.has_value();
    }
    // Uses Up rather than Find, as the finger's entry ends with this event.
    const std::optional<int> id = fingers_.Up(f.touchId, f.fingerId);
    if (id) feed_.FingerUp(*id, at);
    return id.has_value();
}

// Passes on one press and one release per key; the system's repeats are dropped here. For ?, the
// press of / with Shift gives Question. If Shift is let go first, KeyOf finds nothing for the
// release of /, and without the substitution below Question would stay held in the feed.
bool InputBridge::HandleKey(const SDL_Event& event) {
    if (event.key.repeat != 0) return false;
    std::optional<engine::Key> key = KeyOf(event.key.keysym);
    // Shift may be let go before the /, so every release of / ends a ?.
    if (!key && event.type == SDL_KEYUP && event.key.keysym.sym == SDLK_SLASH) key = engine::Key::Question;
    if (!key) return false;
    feed_.Key(*key, event.type == SDL_KEYDOWN);
    return true;
}

// Finger state lives in three places, and each has to be reset: the table, the wheel pinch, which
// shares that table, and the feed. Late SDL moves or releases of the old fingers then find no id
// in HandleFinger and are ignored.
void InputBridge::CancelFingers() {
    fingers_.Clear();
    pinch_.Cancel();
    feed_.CancelFingers();
}

} // namespace platform
