// A game controller faked with SDL's virtual joystick: plugged in while running, its buttons and axes reach the input
// layer, unplugging lets go.
#include "DesktopFixture.h"

#include "engine/input/Input.h"

namespace {

using engine::Input;
using engine::PadAxis;
using engine::PadButton;

class PadBridgeTest : public desktop_test::DesktopFixture {
protected:
    // A standard controller: every button and axis SDL's controller layout has.
    static int Plug() {
        // Each bit of a mask stands for one control, so one shifted by the count, less one, sets
        // them all: six axes give binary 111111. The fields left at zero include the callbacks, so
        // SDL calls nothing back.
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1u;
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1u;
        desc.name = "Virtual test pad";
        // Gives the device index, or a negative value on failure.
        return SDL_JoystickAttachVirtualEx(&desc);
    }
};

TEST_F(PadBridgeTest, APluggedInControllerDrivesButtonsAndAxesAndUnpluggingLetsGo) {
    // The offscreen window never has the keyboard focus, and SDL keeps controller input from
    // windows without it unless told otherwise.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(session->Pads().Connected(), 0);
    const int index = Plug();
    ASSERT_GE(index, 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(index)) << "a virtual pad comes with a controller mapping";
    // The calls that set virtual buttons and axes take an open joystick and not the device index,
    // so the test holds a handle of its own.
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr);
    Frames(2);
    EXPECT_EQ(session->Pads().Connected(), 1) << "hot-plugged";

    // SDL only takes these values over at its next joystick update, so frames have to run before
    // the input layer can show them.
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32768); // SDL's up
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, 3000);  // inside the dead zone
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    Frames(2);
    EXPECT_TRUE(Input::GetPadButton(PadButton::A));
    EXPECT_TRUE(Input::GetPadButton(PadButton::RightShoulder));
    EXPECT_FALSE(Input::GetPadButton(PadButton::B));
    EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::LeftX), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::LeftY), 1.0f) << "up is positive";
    EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::RightX), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::RightTrigger), 1.0f);

    // Only the shoulder button is let go by hand. A, the left stick and the right trigger stay
    // held, so that unplugging has something to release.
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0);
    Frames(2);
    EXPECT_FALSE(Input::GetPadButton(PadButton::RightShoulder));

    SDL_JoystickClose(pad);
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
    // The removal reaches the game as an event too, so it needs frames to be noticed.
    Frames(2);
    EXPECT_EQ(session->Pads().Connected(), 0);
    EXPECT_FALSE(Input::GetPadButton(PadButton::A)) << "what the lost controller held is let go";
    EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::LeftX), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::RightTrigger), 0.0f);
}

// AxisValue is called directly with raw numbers, so this needs neither a window nor a controller.
TEST(PadBridgeAxisTest, DeadZoneRangeAndDirection) {
    struct Case {
        int axis;
        int raw;
        float value;
    };
    // What lies beyond the dead zone is stretched to the full range, so the value rises from 0 at
    // the zone's edge without a jump. With a dead zone of 0.2, for example, half deflection would
    // give 0.3 / 0.8 = 0.375.
    const float edge = (0.5f - platform::PadBridge::kDeadZone) / (1.0f - platform::PadBridge::kDeadZone);
    // The vertical axes change sign, since SDL counts down as positive: -16384 on the left one
    // gives a positive value. The triggers keep their sign but have a dead zone as well.
    const std::vector<Case> cases = {
        {SDL_CONTROLLER_AXIS_LEFTX, 0, 0.0f},          {SDL_CONTROLLER_AXIS_LEFTX, 4000, 0.0f},
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, 1.0f},      {SDL_CONTROLLER_AXIS_LEFTX, -32768, -1.0f},
        {SDL_CONTROLLER_AXIS_RIGHTX, 16384, edge},     {SDL_CONTROLLER_AXIS_RIGHTY, 32767, -1.0f},
        {SDL_CONTROLLER_AXIS_LEFTY, -16384, edge},     {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, 1.0f},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 2000, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "axis " << c.axis << " at " << c.raw);
        // The tolerance absorbs the uneven raw range: 16384 of 32767 is slightly more than the
        // half that edge is computed from.
        EXPECT_NEAR(platform::PadBridge::AxisValue(c.axis, c.raw), c.value, 1e-3f);
    }
}

} // namespace
