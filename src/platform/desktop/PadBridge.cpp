// Controller events translated: SDL's buttons and axes onto the input layer's, with hot-plug.
#include "platform/desktop/PadBridge.h"

#include "engine/core/Log.h"
#include "engine/input/IInputFeed.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace platform {

namespace {

// Buttons with no counterpart in the input layer, such as the guide button or a stick click, give
// nullopt, which makes Handle report the event as not taken.
std::optional<engine::PadButton> ButtonOf(int sdlButton) {
    switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_A:
        return engine::PadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
        return engine::PadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
        return engine::PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
        return engine::PadButton::Y;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return engine::PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return engine::PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return engine::PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return engine::PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return engine::PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return engine::PadButton::DpadRight;
    case SDL_CONTROLLER_BUTTON_START:
        return engine::PadButton::Start;
    case SDL_CONTROLLER_BUTTON_BACK:
        return engine::PadButton::Back;
    default:
        return std::nullopt;
    }
}

std::optional<engine::PadAxis> AxisOf(int sdlAxis) {
    switch (sdlAxis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        return engine::PadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
        return engine::PadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        return engine::PadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        return engine::PadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        return engine::PadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        return engine::PadAxis::RightTrigger;
    default:
        return std::nullopt;
    }
}

} // namespace

// SDL returns 0 on success. A failed start leaves started_ false, so Handle ignores every event
// and the destructor does not give back a subsystem it never got.
PadBridge::PadBridge(engine::IInputFeed& feed) : feed_(feed) {
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!started_) return;
    // SDL also queues a device-added event for controllers already plugged in at start, so the
    // same one can reach Open again through Handle; Open copes with that.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        Open(i);
}

// The controllers go first, while the subsystem that owns them is still up.
PadBridge::~PadBridge() {
    for (SDL_GameController* controller : controllers_)
        SDL_GameControllerClose(controller);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Half a push, raw 16384, is about 0.5 and becomes (0.5 - 0.15) / 0.85, about 0.41. Raw -32768
// falls just below -1 and is clamped, so a vertical stick pushed fully up gives exactly 1.
float PadBridge::AxisValue(int sdlAxis, int raw) {
    const bool trigger = sdlAxis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || sdlAxis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    float value = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    // The dead zone is taken off, and what is left stretched back to the full range.
    const float outside = std::max(std::abs(value) - kDeadZone, 0.0f) / (1.0f - kDeadZone);
    // The dead zone was taken off the magnitude, so the direction has to be put back.
    value = std::copysign(outside, value);
    if (trigger) return std::max(value, 0.0f);
    const bool vertical = sdlAxis == SDL_CONTROLLER_AXIS_LEFTY || sdlAxis == SDL_CONTROLLER_AXIS_RIGHTY;
    return vertical ? -value : value;
}

bool PadBridge::Handle(const SDL_Event& event) {
    if (!started_) return false;
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // For an added device SDL's "which" is a device index, but for a removed one it is an
        // instance id. The two numberings are not interchangeable, hence the different parameters
        // of Open and Close.
        Open(event.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        Close(event.cdevice.which);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const std::optional<engine::PadButton> button = ButtonOf(event.cbutton.button);
        if (button) feed_.PadButton(*button, event.type == SDL_CONTROLLERBUTTONDOWN);
        return button.has_value();
    }
    case SDL_CONTROLLERAXISMOTION: {
        const std::optional<engine::PadAxis> axis = AxisOf(event.caxis.axis);
        if (axis) feed_.PadAxis(*axis, AxisValue(event.caxis.axis, event.caxis.value));
        return axis.has_value();
    }
    default:
        return false;
    }
}

void PadBridge::Open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) return;
    // Opening an open controller returns the same pointer with its reference count raised. The
    // list keeps one entry and one reference per controller, which the single close in Close or
    // the destructor balances.
    if (std::find(controllers_.begin(), controllers_.end(), controller) != controllers_.end()) {
        SDL_GameControllerClose(controller); // opened twice: give back the second reference
        return;
    }
    controllers_.push_back(controller);
    engine::Log::Info("Controller {} ready to play", SDL_GameControllerName(controller));
}

void PadBridge::Close(int instanceId) {
    SDL_GameController* gone = SDL_GameControllerFromInstanceID(instanceId);
    if (gone == nullptr || std::find(controllers_.begin(), controllers_.end(), gone) == controllers_.end()) return;
    // Dropped from the list before closing, so no freed pointer stays in it.
    std::erase(controllers_, gone);
    SDL_GameControllerClose(gone);
    // The feed does not know which controller pressed what, so everything is released, including
    // what another connected controller holds.
    ReleaseAll();
}

// Counts through the enums by value, so their values must run from 0 without gaps up to the two
// counts.
void PadBridge::ReleaseAll() {
    for (int b = 0; b < engine::kPadButtonCount; ++b)
        feed_.PadButton(static_cast<engine::PadButton>(b), false);
    for (int a = 0; a < engine::kPadAxisCount; ++a)
        feed_.PadAxis(static_cast<engine::PadAxis>(a), 0.0f);
}

} // namespace platform
