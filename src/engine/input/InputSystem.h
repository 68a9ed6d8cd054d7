// The world's input state: mouse, fingers, wheel and keys, sampled once per frame from queued events.
#pragma once

#include "engine/core/ScopedConnection.h"
#include "engine/input/IInputFeed.h"
#include "engine/input/IInputSource.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"
#include "engine/scene/FrameSystem.h"

#include <glm/vec2.hpp>

#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

// Frame model: events from the platform (and from polled sources such as a script) queue up
// between frames; at the start of each frame (FramePhase::BeforeUpdate) the queue is applied and
// the per-frame flags (button down/up, key down, touch phases, deltas) hold for that whole frame.
// An event that would undo a transition already made this frame (a release of a button pressed
// this frame, a finger lifted on the frame it touched down) waits for the next frame together
// with everything queued after it, so even a click shorter than a frame shows as down, then up.
//
// Touches:
// - When the platform reports fingers, the touches are those fingers, in the order they went
//   down; a lifted finger is still reported on the frame it ended (phase Ended or Canceled).
// - Otherwise the primary mouse button stands in for one finger (id 0): Began on the frame it is
//   pressed, Moved or Stationary while held, Ended on the frame it is released. So "exactly one
//   touch" means the primary button is down, or was released this frame.
// Mouse:
// - Mouse button 0 also reflects fingers, so code written for the mouse works on touch:
//   it is held while the real button or any finger is down. MousePosition follows the
//   first finger while fingers are reported, else the real pointer.
// Axes (0.1 per pixel or wheel notch, the scale the game's tuning values assume):
// - "Mouse X" / "Mouse Y": the first touch's movement when fingers are reported, else the
//   pointer's movement this frame, times 0.1; y grows upwards.
// - "Mouse ScrollWheel": wheel notches this frame times 0.1.
// Screen positions are pixels from the bottom left; the flip from window pixels happens on
// arrival, in FromWindow.
class InputSystem : public FrameSystem, public IInputFeed {
public:
    static constexpr float kAxisPerPixel = 0.1f;
    static constexpr int kMouseButtons = 3;

    explicit InputSystem(World& world);

    void Step(FramePhase phase) override;

    // Sources are polled in the order they were added; a source must be removed before it dies.
    // The source is polled every frame until the connection goes.
    ScopedConnection AddSource(IInputSource& source);

    // IInputFeed: the platform's way in.
    void PointerDown(int button, glm::vec2 windowPos) override;
    void PointerUp(int button, glm::vec2 windowPos) override;
    void PointerMove(glm::vec2 windowPos) override;
    void FingerDown(int id, glm::vec2 windowPos) override;
    void FingerMove(int id, glm::vec2 windowPos) override;
    void FingerUp(int id, glm::vec2 windowPos) override;
    void CancelFingers() override;
    void Wheel(float dy) override;
    void Key(engine::Key key, bool down) override;
    void PadButton(engine::PadButton button, bool down) override;
    void PadAxis(engine::PadAxis axis, float value) override;
    void SetScreenSize(int width, int height) override;

    // What the frame reads.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    glm::vec2 MousePosition() const;
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    Touch GetTouch(int index) const;
    float GetAxis(std::string_view name) const;
    bool GetKeyDown(engine::Key key) const;
    bool GetKey(engine::Key key) const; // held
    bool GetKeyUp(engine::Key key) const;
    bool GetPadButton(engine::PadButton button) const; // held
    bool GetPadButtonDown(engine::PadButton button) const;
    bool GetPadButtonUp(engine::PadButton button) const;
    float GetPadAxis(engine::PadAxis axis) const;
    // Where the mouse pointer is (screen pixels from the bottom left), whatever the fingers do.
    glm::vec2 PointerPosition() const { return mouse_; }
    float MouseScroll() const { return scroll_; }
    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }

private:
    // held: state now; pressed / released: it changed that way this frame.
    struct Switch {
        bool held = false;
        bool pressed = false;
        bool released = false;
        void NewFrame() { pressed = released = false; }
        void Set(bool down);
    };
    struct Finger {
        int id;
        glm::vec2 position;
        glm::vec2 framePosition; // where the frame began, for the delta
        TouchPhase phase;
        bool Lifted() const { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
    };
    enum class EventKind {
        PointerDown,
        PointerUp,
        PointerMove,
        FingerDown,
        FingerMove,
        FingerUp,
        CancelFingers,
        Wheel,
        Key,
        PadButton,
        PadAxis
    };
    struct RawEvent {
        EventKind kind;
        int code = 0; // button, finger id or key
        glm::vec2 position{0.0f};
        float amount = 0.0f;
        bool down = false;
    };

    glm::vec2 FromWindow(glm::vec2 windowPos) const;
    bool ValidButton(int button) const;
    void BeginFrame();
    void PollSources();
    void ApplyQueue();
    bool Blocked(const RawEvent& e) const;
    void Apply(const RawEvent& e);
    void ApplyFinger(const RawEvent& e);
    void FinishFrame();
    void BuildTouches();
    Finger* FindFinger(int id, bool includeLifted);
    const Finger* FindFinger(int id, bool includeLifted) const;
    glm::vec2 PointerDelta() const;

    World& world_;
    std::vector<IInputSource*> sources_;
    ConnectionSource connections_;
    std::vector<RawEvent> queue_;
    std::array<Switch, kMouseButtons> buttons_{};
    Switch primary_; // button 0 as the game sees it: the real button or any finger
    glm::vec2 mouse_{0.0f};
    glm::vec2 mouseDelta_{0.0f};
    glm::vec2 mouseFrameStart_{0.0f};
    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
    std::array<Switch, kKeyCount> keys_{};
    std::array<Switch, kPadButtonCount> padButtons_{};
    std::array<float, kPadAxisCount> padAxes_{};
    float scroll_ = 0.0f;
    int screenWidth_ = 720; // the default portrait window, until the platform says otherwise
    int screenHeight_ = 1280;
    mutable std::set<std::string, std::less<>> unknownAxes_; // each unknown name is reported once
};

} // namespace engine
