// Event translation: SDL's coordinates and ids into the feed's window pixels and small finger ids.
#include "platform/desktop/InputBridge.h"

#include "engine/input/IInputFeed.h"

#include <SDL.h>

#include <optional>

namespace platform {

namespace {

std::optional<int> ButtonOf(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return std::nullopt;
    }
}

std::optional<engine::Key> KeyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return engine::Key::Escape;
        case SDLK_F9: return engine::Key::F9;
        case SDLK_SPACE: return engine::Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return engine::Key::Return;
        case SDLK_p: return engine::Key::P;
        default: return std::nullopt;
    }
}

} // namespace

bool InputBridge::Handle(const SDL_Event& event, glm::ivec2 windowSize, double now) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: return HandleMouse(event);
        case SDL_MOUSEWHEEL:
            if (event.wheel.which == SDL_TOUCH_MOUSEID || event.wheel.preciseY == 0.0f) return false;
            feed_.Wheel(event.wheel.preciseY);
            pinch_.Wheel(event.wheel.preciseY, pointer_, now, feed_);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: return HandleFinger(event, windowSize);
        case SDL_KEYDOWN:
        case SDL_KEYUP: return HandleKey(event);
        default: return false;
    }
}

bool InputBridge::HandleMouse(const SDL_Event& event) {
    if (event.type == SDL_MOUSEMOTION) {
        if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
        pointer_ = {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
        feed_.PointerMove(pointer_);
        return true;
    }
    if (event.button.which == SDL_TOUCH_MOUSEID) return false;
    const std::optional<int> button = ButtonOf(event.button.button);
    if (!button) return false;
    pointer_ = {static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
    if (event.type == SDL_MOUSEBUTTONDOWN) feed_.PointerDown(*button, pointer_);
    else feed_.PointerUp(*button, pointer_);
    return true;
}

bool InputBridge::HandleFinger(const SDL_Event& event, glm::ivec2 windowSize) {
    const SDL_TouchFingerEvent& f = event.tfinger;
    const glm::vec2 at(f.x * static_cast<float>(windowSize.x), f.y * static_cast<float>(windowSize.y));
    if (event.type == SDL_FINGERDOWN) {
        feed_.FingerDown(fingers_.Down(f.touchId, f.fingerId), at);
        return true;
    }
    if (event.type == SDL_FINGERMOTION) {
        const std::optional<int> id = fingers_.Find(f.touchId, f.fingerId);
        if (id) feed_.FingerMove(*id, at);
        return id.has_value();
    }
    const std::optional<int> id = fingers_.Up(f.touchId, f.fingerId);
    if (id) feed_.FingerUp(*id, at);
    return id.has_value();
}

bool InputBridge::HandleKey(const SDL_Event& event) {
    if (event.key.repeat != 0) return false;
    const std::optional<engine::Key> key = KeyOf(event.key.keysym.sym);
    if (!key) return false;
    feed_.Key(*key, event.type == SDL_KEYDOWN);
    return true;
}

void InputBridge::CancelFingers() {
    fingers_.Clear();
    pinch_.Cancel();
    feed_.CancelFingers();
}

} // namespace platform
