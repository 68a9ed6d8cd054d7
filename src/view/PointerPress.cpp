// The held finger of Space and A, fed to the input layer like a platform's.
#include "view/PointerPress.h"

#include "engine/input/Input.h"
#include "view/PopupStack.h"

namespace mt {

glm::vec2 PointerPress::WindowPointer() const {
    const engine::InputSystem& input = engine::Input::System();
    const glm::vec2 screen = input.PointerPosition();
    return {screen.x, static_cast<float>(input.ScreenHeight()) - screen.y};
}

void PointerPress::Update() {
    using engine::Input;
    // A is a finger only when it went down with no popup open; held on, it stays one.
    if (Input::GetPadButtonDown(engine::PadButton::A)) padFinger_ = PopupStack::Top() == nullptr;
    if (!Input::GetPadButton(engine::PadButton::A)) padFinger_ = false;
    const bool wanted = Input::GetKey(engine::Key::Space) || padFinger_;
    const glm::vec2 at = WindowPointer();
    engine::InputSystem& feed = Input::System();
    if (wanted && !down_) feed.FingerDown(kFingerId, at);
    else if (wanted && at != last_) feed.FingerMove(kFingerId, at);
    else if (!wanted && down_) feed.FingerUp(kFingerId, at);
    down_ = wanted;
    last_ = at;
}

void PointerPress::OnDisable() {
    if (down_) engine::Input::System().FingerUp(kFingerId, last_);
    down_ = false;
}

} // namespace mt
