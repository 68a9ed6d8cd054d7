// Applies the queued platform events once per frame and answers the frame's input queries.
#include "engine/input/InputSystem.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

// Turns platform and source events into input state that holds still for a whole frame. The feed
// methods check an event, convert its position and push it onto queue_; Step then clears the last
// frame's transitions, polls the sources, applies the queue and derives deltas and touches. The
// queries read that state, so their answers change only in Step, apart from the screen size, which
// is set at once. Application stops at the first event that would undo a transition made this
// frame, and the rest of the queue keeps its order for the next one.
void InputSystem::Switch::Set(bool down) {
    // A repeated report of the same state, such as a second down for a held key, raises no flag,
    // so a press is seen once however often it is reported.
    if (down == held) return;
    held = down;
    (down ? pressed : released) = true;
}

InputSystem::InputSystem(World& world) : world_(world) {}

void InputSystem::Step(FramePhase phase) {
    if (phase != FramePhase::BeforeUpdate) return;
    // The order matters: old flags must go before new events set them, sources must queue before
    // the queue is applied, and the touches can be built only from the final positions.
    BeginFrame();
    PollSources();
    ApplyQueue();
    FinishFrame();
}

ScopedConnection InputSystem::AddSource(IInputSource& source) {
    sources_.push_back(&source);
    // The connection removes the source by its address, and both pointers are captured raw, so the
    // source has to outlive the connection.
    return connections_.Connect([this, &source] { std::erase(sources_, &source); });
}

// The one place where window pixels (top left) become screen pixels (bottom left). Pixel edges,
// not centres: the window's top edge is y = height, so the flip is its own inverse.
glm::vec2 InputSystem::FromWindow(glm::vec2 windowPos) const {
    // With a height of 1280, window y 100 becomes 1180. The height used is the one known when the
    // event arrives, so a later resize does not move events already queued.
    return {windowPos.x, static_cast<float>(screenHeight_) - windowPos.y};
}

bool InputSystem::ValidButton(int button) const { return button >= 0 && button < kMouseButtons; }

void InputSystem::PointerDown(int button, glm::vec2 windowPos) {
    // Checked here because Blocked and Apply index buttons_ with the code without testing it
    // again.
    if (!ValidButton(button)) {
        Log::Warn("input: mouse button {} is not tracked", button);
        return;
    }
    queue_.push_back({EventKind::PointerDown, button, FromWindow(windowPos)});
}

void InputSystem::PointerUp(int button, glm::vec2 windowPos) {
    if (!ValidButton(button)) {
        Log::Warn("input: mouse button {} is not tracked", button);
        return;
    }
    queue_.push_back({EventKind::PointerUp, button, FromWindow(windowPos)});
}

void InputSystem::PointerMove(glm::vec2 windowPos) {
    queue_.push_back({EventKind::PointerMove, 0, FromWindow(windowPos)});
}

void InputSystem::FingerDown(int id, glm::vec2 windowPos) {
    queue_.push_back({EventKind::FingerDown, id, FromWindow(windowPos)});
}

void InputSystem::FingerMove(int id, glm::vec2 windowPos) {
    queue_.push_back({EventKind::FingerMove, id, FromWindow(windowPos)});
}

void InputSystem::FingerUp(int id, glm::vec2 windowPos) {
    queue_.push_back({EventKind::FingerUp, id, FromWindow(windowPos)});
}

void InputSystem::CancelFingers() { queue_.push_back({EventKind::CancelFingers}); }

void InputSystem::Wheel(float dy) { queue_.push_back({EventKind::Wheel, 0, {}, dy}); }

void InputSystem::Key(engine::Key key, bool down) {
    const int code = static_cast<int>(key);
    // The same bargain as for mouse buttons: only codes that fit keys_ may enter the queue.
    if (code < 0 || code >= kKeyCount) {
        Log::Warn("input: key {} is not tracked", code);
        return;
    }
    queue_.push_back({EventKind::Key, code, {}, 0.0f, down});
}

void InputSystem::PadButton(engine::PadButton button, bool down) {
    const int code = static_cast<int>(button);
    if (code < 0 || code >= kPadButtonCount) {
        Log::Warn("input: controller button {} is not tracked", code);
        return;
    }
    queue_.push_back({EventKind::PadButton, code, {}, 0.0f, down});
}

void InputSystem::PadAxis(engine::PadAxis axis, float value) {
    const int code = static_cast<int>(axis);
    // NaN has to be turned away before the clamp, which would let it through into padAxes_.
    if (code < 0 || code >= kPadAxisCount || !std::isfinite(value)) {
        Log::Warn("input: controller axis {} at {} is not tracked", code, value);
        return;
    }
    // Triggers have no negative side: -0.2 becomes 0 for a trigger but stays -0.2 for a stick, and
    // 1.3 becomes 1 for both.
    const bool trigger = axis == engine::PadAxis::LeftTrigger || axis == engine::PadAxis::RightTrigger;
    queue_.push_back({EventKind::PadAxis, code, {}, std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f)});
}

void InputSystem::SetScreenSize(int width, int height) {
    // A rejected size leaves the last good one in place, so the flip in FromWindow keeps a
    // positive height.
    if (width <= 0 || height <= 0) {
        Log::Warn("input: ignoring screen size {}x{}", width, height);
        return;
    }
    screenWidth_ = width;
    screenHeight_ = height;
}

// Clears what belonged to the last frame and keeps what lasts: held states, positions and
// controller axes. After it no switch is pressed or released and no finger is Began or lifted, so
// the first queued event is never blocked and a waiting queue moves on by at least one event per
// frame.
void InputSystem::BeginFrame() {
    // Lifted fingers were kept for one frame so that the game could see them end; erasing
    // preserves the order of the others.
    std::erase_if(fingers_, [](const Finger& f) { return f.Lifted(); });
    for (Finger& f : fingers_) {
        f.framePosition = f.position;
        f.phase = TouchPhase::Stationary;
    }
    for (Switch& b : buttons_)
        b.NewFrame();
    for (Switch& k : keys_)
        k.NewFrame();
    for (Switch& b : padButtons_)
        b.NewFrame();
    primary_.NewFrame();
    mouseFrameStart_ = mouse_;
    scroll_ = 0.0f;
}

void InputSystem::PollSources() {
    const double now = world_.GetClock().Now();
    // Indexed rather than iterated, because a source that adds another from its Poll may
    // reallocate the vector; the new one is then polled in this same frame.
    for (std::size_t i = 0; i < sources_.size(); ++i)
        sources_[i]->Poll(*this, now);
}

void InputSystem::ApplyQueue() {
    std::size_t applied = 0;
    while (applied < queue_.size() && !Blocked(queue_[applied]))
        Apply(queue_[applied++]);
    // Only the applied front is dropped. For down, up, down of one button queued together, the
    // first frame takes the down, the second the up and the third the last down.
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(applied));
}

// Tells whether applying the event now would hide a transition the game has yet to see this frame.
// Moves, wheel and controller axes carry no transition and never block, though they still wait
// behind an event that does.
bool InputSystem::Blocked(const RawEvent& e) const {
    switch (e.kind) {
    case EventKind::PointerDown:
        return buttons_[e.code].released;
    case EventKind::PointerUp:
        return buttons_[e.code].pressed;
    case EventKind::FingerDown: {
        // Lifted fingers are included here: a reused id waits until BeginFrame has erased the old
        // entry, so fingers_ holds an id once at most.
        const Finger* f = FindFinger(e.code, true);
        return f != nullptr && f->Lifted();
    }
    case EventKind::FingerUp: {
        const Finger* f = FindFinger(e.code, false);
        return f != nullptr && f->phase == TouchPhase::Began;
    }
    case EventKind::CancelFingers:
        return std::any_of(fingers_.begin(), fingers_.end(),
                           [](const Finger& f) { return f.phase == TouchPhase::Began; });
    case EventKind::Key:
        return e.down ? keys_[e.code].released : keys_[e.code].pressed;
    case EventKind::PadButton:
        return e.down ? padButtons_[e.code].released : padButtons_[e.code].pressed;
    default:
        return false;
    }
}

void InputSystem::Apply(const RawEvent& e) {
    switch (e.kind) {
    case EventKind::PointerDown:
    case EventKind::PointerUp:
        // Button events carry a position too, so a press counts where it happened even when no
        // move came before it.
        mouse_ = e.position;
        buttons_[e.code].Set(e.kind == EventKind::PointerDown);
        break;
    case EventKind::PointerMove:
        mouse_ = e.position;
        break;
    case EventKind::Wheel:
        // Wheel steps add up over the frame, so 1, 1 and -0.5 give 1.5, while for a controller
        // axis the last value wins.
        scroll_ += e.amount;
        break;
    case EventKind::Key:
        keys_[e.code].Set(e.down);
        break;
    case EventKind::PadButton:
        padButtons_[e.code].Set(e.down);
        break;
    case EventKind::PadAxis:
        padAxes_[e.code] = e.amount;
        break;
    default:
        ApplyFinger(e);
        break;
    }
}

void InputSystem::ApplyFinger(const RawEvent& e) {
    if (e.kind == EventKind::CancelFingers) {
        // Cancelling leaves the positions alone and skips fingers that ended this frame, which
        // keep their Ended phase.
        for (Finger& f : fingers_)
            if (!f.Lifted()) f.phase = TouchPhase::Canceled;
        return;
    }
    Finger* f = FindFinger(e.code, false);
    if (e.kind == EventKind::FingerDown) {
        if (f == nullptr) {
            fingers_.push_back({e.code, e.position, e.position, TouchPhase::Began});
            return;
        }
        Log::Warn("input: finger {} went down twice; taking it as a move", e.code);
    }
    // An up or move that arrives after CancelFingers ends here, since a canceled finger no longer
    // counts as down.
    if (f == nullptr) {
        Log::Debug("input: event for finger {}, which is not down", e.code);
        return;
    }
    f->position = e.position;
    if (e.kind == EventKind::FingerUp) f->phase = TouchPhase::Ended;
}

void InputSystem::FinishFrame() {
    // Only Stationary may become Moved; Began, Ended and Canceled say more about the frame and
    // must survive a change of position.
    for (Finger& f : fingers_)
        if (f.phase == TouchPhase::Stationary && f.position != f.framePosition) f.phase = TouchPhase::Moved;
    mouseDelta_ = mouse_ - mouseFrameStart_;
    const bool fingerDown = std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& f) { return !f.Lifted(); });
    // Set once per frame from the combined state, so a second finger makes no second press, and
    // the release comes only when the real button and the last finger are both up.
    primary_.Set(buttons_[0].held || fingerDown);
    BuildTouches();
}

// Rebuilds the touch list from the fingers, or from the primary button when there are none. A
// finger lifted this frame still counts as a finger, so the mouse does not stand in until the
// frame after.
void InputSystem::BuildTouches() {
    touches_.clear();
    if (!fingers_.empty()) {
        for (const Finger& f : fingers_) {
            // A new touch reports no movement, even if the finger moved again after touching down
            // within the frame.
            const glm::vec2 delta = f.phase == TouchPhase::Began ? glm::vec2(0.0f) : f.position - f.framePosition;
            touches_.push_back({f.id, f.position, delta, f.phase});
        }
        return;
    }
    const Switch& button = buttons_[0];
    if (!button.held && !button.released) return;
    TouchPhase phase = mouseDelta_ != glm::vec2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
    if (button.pressed) phase = TouchPhase::Began;
    if (button.released) phase = TouchPhase::Ended;
    // The pointer's travel to the place of the press is not part of the touch, so its delta is
    // zero on the Began frame.
    touches_.push_back({0, mouse_, button.pressed ? glm::vec2(0.0f) : mouseDelta_, phase});
}

InputSystem::Finger* InputSystem::FindFinger(int id, bool includeLifted) {
    // The cast is sound because this overload runs only on a non-const object, so the finger found
    // is not const either.
    return const_cast<Finger*>(std::as_const(*this).FindFinger(id, includeLifted));
}

const InputSystem::Finger* InputSystem::FindFinger(int id, bool includeLifted) const {
    for (const Finger& f : fingers_)
        if (f.id == id && (includeLifted || !f.Lifted())) return &f;
    return nullptr;
}

bool InputSystem::GetMouseButton(int button) const {
    // Button 0 is answered from primary_, not buttons_[0], which is what lets fingers count as the
    // mouse button.
    if (button == 0) return primary_.held;
    return ValidButton(button) && buttons_[button].held;
}

bool InputSystem::GetMouseButtonDown(int button) const {
    if (button == 0) return primary_.pressed;
    return ValidButton(button) && buttons_[button].pressed;
}

bool InputSystem::GetMouseButtonUp(int button) const {
    if (button == 0) return primary_.released;
    return ValidButton(button) && buttons_[button].released;
}

glm::vec2 InputSystem::MousePosition() const { return fingers_.empty() ? mouse_ : fingers_.front().position; }

Touch InputSystem::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount()) {
        Log::Error("input: touch {} asked for, {} on the screen", index, TouchCount());
        return {};
    }
    return touches_[static_cast<std::size_t>(index)];
}

// FinishFrame builds touches_ from fingers_ in the same order, so the front touch is the finger
// that MousePosition follows.
glm::vec2 InputSystem::PointerDelta() const { return fingers_.empty() ? mouseDelta_ : touches_.front().deltaPosition; }

float InputSystem::GetAxis(std::string_view name) const {
    // A pointer that went 30 pixels to the right this frame gives 3.0.
    if (name == "Mouse X") return PointerDelta().x * kAxisPerPixel;
    if (name == "Mouse Y") return PointerDelta().y * kAxisPerPixel;
    if (name == "Mouse ScrollWheel") return scroll_ * kAxisPerPixel;
    // The insert succeeds only for a name not seen before, so code asking every frame logs one
    // error and then quietly reads 0.
    if (unknownAxes_.emplace(name).second) Log::Error("input: there is no axis \"{}\"", name);
    return 0.0f;
}

bool InputSystem::GetKeyDown(engine::Key key) const {
    const int code = static_cast<int>(key);
    return code >= 0 && code < kKeyCount && keys_[static_cast<std::size_t>(code)].pressed;
}

} // namespace engine

namespace engine {

// Unlike button 0, keys and controller buttons have no combined state; a code outside the array
// reads as not held.
bool InputSystem::GetKey(engine::Key key) const {
    const int code = static_cast<int>(key);
    return code >= 0 && code < kKeyCount && keys_[static_cast<std::size_t>(code)].held;
}

bool InputSystem::GetKeyUp(engine::Key key) const {
    const int code = static_cast<int>(key);
    return code >= 0 && code < kKeyCount && keys_[static_cast<std::size_t>(code)].released;
}

bool InputSystem::GetPadButton(engine::PadButton button) const {
    const int code = static_cast<int>(button);
    return code >= 0 && code < kPadButtonCount && padButtons_[static_cast<std::size_t>(code)].held;
}

bool InputSystem::GetPadButtonDown(engine::PadButton button) const {
    const int code = static_cast<int>(button);
    return code >= 0 && code < kPadButtonCount && padButtons_[static_cast<std::size_t>(code)].pressed;
}

bool InputSystem::GetPadButtonUp(engine::PadButton button) const {
    const int code = static_cast<int>(button);
    return code >= 0 && code < kPadButtonCount && padButtons_[static_cast<std::size_t>(code)].released;
}

// The value is the last one applied and persists between frames, so a stick held still needs no
// new events.
float InputSystem::GetPadAxis(engine::PadAxis axis) const {
    const int code = static_cast<int>(axis);
    return code >= 0 && code < kPadAxisCount ? padAxes_[static_cast<std::size_t>(code)] : 0.0f;
}

} // namespace engine
