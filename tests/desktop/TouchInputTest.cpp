// Touch from injected SDL finger events through the game's own finger table, and the wheel as a pinch.
#include "DesktopFixture.h"

#include "engine/input/Input.h"

#include <cmath>

namespace {

using engine::Input;
using engine::TouchPhase;

using TouchInputTest = desktop_test::DesktopFixture;

// Finger events are queued with PushFinger and take effect when Frames runs. The fixture's fingers
// get small ids from 1 in the order they go down, whatever numbers SDL gave them.
TEST_F(TouchInputTest, FingersKeepTheirIdsAndFreedIdsAreReused) {
    PushFinger(SDL_FINGERDOWN, 1001, {0.25f, 0.5f});
    PushFinger(SDL_FINGERDOWN, 1002, {0.75f, 0.25f});
    Frames(1);
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    // Traced for the 360 x 640 window: x is 0.75 * 360 = 270, and y is (1 - 0.25) * 640 = 480.
    EXPECT_EQ(Input::GetTouch(1).position, glm::vec2(270.0f, 480.0f)) << "0..1 across the window, y from the bottom";
    EXPECT_EQ(session->Input().Fingers().Count(), 2);

    PushFinger(SDL_FINGERMOTION, 1001, {0.25f, 0.4f});
    PushFinger(SDL_FINGERUP, 1002, {0.75f, 0.25f});
    Frames(1);
    // A lifted finger is still reported for the frame in which it ends, so the count stays at 2.
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // SDL's y fell from 0.5 to 0.4; measured from the bottom that is a rise of 0.1 * 640 = 64.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0.0f, 64.0f));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);

    PushFinger(SDL_FINGERDOWN, 1003, {0.5f, 0.5f});
    Frames(1);
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2) << "the lifted finger's id goes to the next finger down";
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
}

TEST_F(TouchInputTest, EventsOfUnknownFingersAreIgnored) {
    // Finger 42 has not gone down, so neither its motion nor its lift may create a touch.
    PushFinger(SDL_FINGERMOTION, 42, {0.5f, 0.5f});
    PushFinger(SDL_FINGERUP, 42, {0.5f, 0.5f});
    Frames(1);
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(TouchInputTest, WheelTurnsBecomeATwoFingerPinchThatEnds) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    wheel.wheel.preciseY = 2.0f;
    PushMouse(SDL_MOUSEMOTION, {180.0f, 320.0f});
    SDL_PushEvent(&wheel);
    Frames(1);
    ASSERT_EQ(Input::TouchCount(), 2);
    const auto spread = [] { return std::abs(Input::GetTouch(1).position.x - Input::GetTouch(0).position.x); };
    const float start = spread();
    EXPECT_FLOAT_EQ((Input::GetTouch(0).position.x + Input::GetTouch(1).position.x) * 0.5f, 180.0f);
    // The spread grows over several frames, so it is compared with the first frame's value after
    // three more.
    Frames(3);
    EXPECT_GT(spread(), start) << "a turn away from the user spreads the fingers: zoom in";
    // The bound of 30 frames makes a pinch that does not end fail the check below instead of
    // hanging the test.
    for (int i = 0; i < 30 && Input::TouchCount() > 0; ++i)
        Frames(1);
    EXPECT_EQ(Input::TouchCount(), 0) << "the pinch ends a little after the last turn";
    EXPECT_EQ(session->Input().Fingers().Count(), 0);
}

} // namespace
