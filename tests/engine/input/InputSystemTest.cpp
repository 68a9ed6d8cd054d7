// The polling input: per-frame button flags, the mouse standing in for a touch, fingers, axes, keys, the y flip.
#include "InputTestSupport.h"

#include "engine/input/Input.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

using engine::Input;
using engine::Key;
using engine::TouchPhase;
using input_test::InputFixture;

namespace {

using InputSystemTest = InputFixture;

// One row is the events of a frame and the state expected after it. The phase and delta are not
// checked when no touch is expected, so the values in such a row mean nothing.
struct MouseFrame {
    const char* what;
    std::function<void(engine::InputSystem&)> events;
    bool held, down, up;
    int touches;
    TouchPhase phase;
    glm::vec2 delta;
};

// The rows build on one another: each starts from the state the row before it left, so they can't
// be reordered. On the release frame the button is no longer held, but its touch stays for that
// one frame as Ended.
TEST_F(InputSystemTest, PrimaryButtonFlagsAndItsTouchFollowThePressFrameByFrame) {
    const std::vector<MouseFrame> frames = {
        {"press",
         [](auto& in) {
             in.PointerDown(0, {100, 200});
         },
         true,
         true,
         false,
         1,
         TouchPhase::Began,
         {0, 0}},
        {"hold still", [](auto&) {}, true, false, false, 1, TouchPhase::Stationary, {0, 0}},
        {"move",
         [](auto& in) {
             // Window y falls from 200 to 190, which is upwards on the screen, so the expected
             // delta is +10 on both axes.
             in.PointerMove({110, 190});
         },
         true,
         false,
         false,
         1,
         TouchPhase::Moved,
         {10, 10}},
        {"release",
         [](auto& in) {
             in.PointerUp(0, {110, 190});
         },
         false,
         false,
         true,
         1,
         TouchPhase::Ended,
         {0, 0}},
        {"after", [](auto&) {}, false, false, false, 0, TouchPhase::Began, {0, 0}},
    };
    for (const MouseFrame& f : frames) {
        SCOPED_TRACE(f.what);
        // Events are queued first and take effect in the step that follows.
        f.events(input);
        Frame();
        EXPECT_EQ(Input::GetMouseButton(0), f.held);
        EXPECT_EQ(Input::GetMouseButtonDown(0), f.down);
        EXPECT_EQ(Input::GetMouseButtonUp(0), f.up);
        ASSERT_EQ(Input::TouchCount(), f.touches);
        // There is no touch to ask for after the release has been shown.
        if (f.touches == 0) continue;
        const engine::Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.phase, f.phase);
        EXPECT_EQ(t.deltaPosition, f.delta);
        EXPECT_EQ(t.position, Input::MousePosition());
    }
}

// Three changes of the same button queued together are spread over three frames, one each, so that
// no press is lost to code that looks once a frame.
TEST_F(InputSystemTest, PressAndReleaseWithinOneFrameShowAsDownThenUp) {
    input.PointerDown(0, {50, 50});
    input.PointerUp(0, {50, 50});
    input.PointerDown(0, {60, 50});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // The second press brings its own position along: x 60, and y 1280 - 50 = 1230.
    EXPECT_EQ(Input::MousePosition(), glm::vec2(60, 1230));
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
}

// Only button 0 stands in for a touch; the others have flags but leave the touch count at zero.
TEST_F(InputSystemTest, OtherButtonsAreNoTouch) {
    input.PointerDown(1, {10, 10});
    input.PointerDown(2, {10, 10});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButton(2));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::TouchCount(), 0);
}

// The flip uses the size set here, not the fixture's 1280: window y 0 becomes 600 and window y 150
// becomes 450.
TEST_F(InputSystemTest, WindowPositionsAreFlippedToBottomLeft) {
    input.SetScreenSize(800, 600);
    input.PointerMove({100, 150});
    input.FingerDown(4, {700, 0});
    Frame();
    EXPECT_EQ(Input::ScreenWidth(), 800);
    EXPECT_EQ(Input::ScreenHeight(), 600);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(700, 600));
    input.FingerUp(4, {700, 0});
    // The first frame still shows the finger as Ended. Only after the second is it gone, and
    // MousePosition goes back to the pointer's own place.
    Frame();
    Frame();
    EXPECT_EQ(Input::MousePosition(), glm::vec2(100, 450));
}

// The events in before set up the starting state in a frame of their own; those in during make the
// movement that is measured.
struct AxisCase {
    const char* what;
    std::function<void(engine::InputSystem&)> before, during;
    float x, y, wheel;
};

// The first case moves 30 px right and 20 px up, which gives 3.0 and 2.0.
TEST_F(InputSystemTest, AxesAreThisFramesMovementTimesATenth) {
    const std::vector<AxisCase> cases = {
        {"pointer, y grows upwards",
         [](auto& in) {
             in.PointerMove({100, 100});
         },
         [](auto& in) {
             in.PointerMove({130, 80});
         },
         3.0f, 2.0f, 0.0f},
        {"pointer moved twice adds up",
         [](auto& in) {
             in.PointerMove({100, 100});
         },
         [](auto& in) {
             // The steps add up from where the frame began: x goes from 100 through 90 to 95, so
             // -5 px or -0.5, and y goes 10 px down, so -1.0.
             in.PointerMove({90, 100});
             in.PointerMove({95, 110});
         },
         -0.5f, -1.0f, 0.0f},
        {"first finger, not the pointer nor the second finger",
         [](auto& in) {
             in.FingerDown(1, {100, 100});
             in.FingerDown(2, {300, 300});
         },
         [](auto& in) {
             // Only the first finger's 20 px count. The second finger and the pointer make large
             // moves here, so mixing either in would show at once.
             in.FingerMove(1, {120, 100});
             in.FingerMove(2, {0, 0});
             in.PointerMove({500, 500});
         },
         2.0f, 0.0f, 0.0f},
        {"wheel notches", [](auto&) {},
         [](auto& in) {
             // Two wheel events in one frame add up to 3 notches. The axis reads a tenth of that,
             // 0.3, while MouseScroll gives the 3 notches themselves.
             in.Wheel(1.0f);
             in.Wheel(2.0f);
         },
         0.0f, 0.0f, 0.3f},
    };
    for (const AxisCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new world so that no position or finger is carried over. The checks
        // below rely on Input reading this world and not the fixture's.
        engine::World fresh;
        auto& in = fresh.GetSystem<engine::InputSystem>();
        c.before(in);
        // Without this frame the jump to the starting position would be counted as part of the
        // movement.
        fresh.Step(input_test::kFrame);
        c.during(in);
        fresh.Step(input_test::kFrame);
        EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), c.x);
        EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), c.y);
        EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), c.wheel);
        EXPECT_FLOAT_EQ(Input::MouseScroll(), c.wheel * 10.0f);
        // A frame without events must bring the axes back to zero; they hold one frame's movement,
        // not a running sum.
        fresh.Step(input_test::kFrame);
        EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
        EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
    }
}

// The pointer really moves 50 px, so a zero can't come merely from there being no movement.
TEST_F(InputSystemTest, UnknownAxisIsReportedOnceAndReadsZero) {
    input_test::LogCapture log;
    input.PointerMove({0, 0});
    Frame();
    input.PointerMove({50, 0});
    Frame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    const std::string text = log.Text();
    EXPECT_THAT(text, ::testing::HasSubstr("\"Horizontal\""));
    // The first and last occurrence being the same means the name was logged once for two reads.
    // The check above is needed because both searches would also agree if nothing had been found.
    EXPECT_EQ(text.find("Horizontal"), text.rfind("Horizontal"));
}

// Touches are listed in the order the fingers went down, not by id, so finger 7 comes before
// finger 3. While fingers are down, the mouse position follows the first of them.
TEST_F(InputSystemTest, FingerTableFollowsDownMoveAndUpByFingerId) {
    input.FingerDown(7, {100, 1000});
    input.FingerDown(3, {300, 1000});
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0)); // fingers drive the primary button too
    EXPECT_EQ(Input::MousePosition(), glm::vec2(100, 280));

    input.FingerMove(3, {305, 990});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    // From (300,1000) to (305,990) in the window is 5 right and 10 up.
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, glm::vec2(5, 10));

    input.FingerUp(7, {100, 1000});
    input.FingerMove(99, {0, 0}); // never went down: ignored
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // The primary button stays held as long as another finger is down.
    EXPECT_TRUE(Input::GetMouseButton(0));

    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    // Finger 3 has moved up from index 1 to index 0. An index is good for one frame only; a finger
    // is followed by its id.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    input.FingerUp(3, {305, 990});
    Frame();
    // The button goes up with the last finger, on the frame that still lists it as Ended.
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputSystemTest, FingersHideTheMouseTouch) {
    input.PointerDown(0, {10, 10});
    input.FingerDown(5, {200, 200});
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 5);
}

// Down, up and down again arrive before one frame and are shown on three, as with the mouse
// button. The lift at x 12 is kept for the second frame as a delta of 2, and the new touch at x 40
// waits for the third.
TEST_F(InputSystemTest, FingerLiftedOnItsFirstFrameEndsOnTheNext) {
    input.FingerDown(1, {10, 10});
    input.FingerUp(1, {12, 10});
    input.FingerDown(1, {40, 10}); // the same id, a new touch
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(2, 0));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position.x, 40.0f);
}

// Canceled fingers are treated like lifted ones apart from the phase: they are listed for one more
// frame and let go of the primary button.
TEST_F(InputSystemTest, CanceledFingersEndAsCanceled) {
    input.FingerDown(1, {10, 10});
    input.FingerDown(2, {20, 10});
    Frame();
    input.CancelFingers();
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

// Press, release and press queued together take one frame each, so the second press shows on the
// third frame.
TEST_F(InputSystemTest, KeyDownHoldsForTheFrameOfThePressOnly) {
    input.Key(Key::Escape, true);
    input.Key(Key::Escape, false);
    input.Key(Key::Escape, true);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_FALSE(Input::GetKeyDown(Key::F9));
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape)); // released on this frame
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    input.Key(Key::Escape, true); // already down: no new press
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
}

// State changes only in a step, so all code that runs within one frame sees the same input.
TEST_F(InputSystemTest, EventsBetweenFramesWaitForTheNextFrame) {
    Frame();
    input.PointerDown(0, {10, 10});
    EXPECT_FALSE(Input::GetMouseButton(0));
    Frame();
    EXPECT_TRUE(Input::GetMouseButton(0));
}

} // namespace
