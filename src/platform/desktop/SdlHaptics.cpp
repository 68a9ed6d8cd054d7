// Controller rumble for the haptic presets: a short firm knock, and a longer, brighter pulse for success.
#include "platform/desktop/SdlHaptics.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

namespace {

// Turns a haptic preset into two motor strengths and a duration and sends them to every open
// controller. The constructor opens the controllers already there, HandleEvent follows later
// arrivals and departures, and Play goes through the resulting list. Each list entry owns one SDL
// reference, closed on removal or in the destructor. If the subsystem didn't start, the list stays
// empty and Play does nothing.
struct Rumble {
    Uint16 low;
    Uint16 high;
    Uint32 milliseconds;
};

Rumble RumbleOf(HapticPreset preset) {
    switch (preset) {
    case HapticPreset::MediumImpact:
        return {0x7000, 0x4000, 35};
    case HapticPreset::Success:
        return {0x3000, 0xB000, 160};
    }
    // Reached by a preset without a case; zero strength stops a rumble that is still running.
    return {0, 0, 0};
}

} // namespace

SdlHaptics::SdlHaptics() {
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!started_) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        OpenController(i);
}

SdlHaptics::~SdlHaptics() {
    for (SDL_GameController* controller : controllers_)
        SDL_GameControllerClose(controller);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlHaptics::OpenController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) return;
    // SDL returns the same pointer for a controller that is already open and counts one more
    // reference. An added event for a device the constructor opened leads here.
    if (std::find(controllers_.begin(), controllers_.end(), controller) != controllers_.end()) {
        SDL_GameControllerClose(controller); // opened twice: give back the second reference
        return;
    }
    controllers_.push_back(controller);
    engine::Log::Info("Controller {} connected{}", SDL_GameControllerName(controller),
                      SDL_GameControllerHasRumble(controller) ? ", with rumble" : "");
}

void SdlHaptics::HandleEvent(const SDL_Event& event) {
    if (!started_) return;
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        OpenController(event.cdevice.which);
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        // In a removed event `which` is an instance id, while in an added event it is a device
        // index, so the two can't share a lookup.
        SDL_GameController* gone = SDL_GameControllerFromInstanceID(event.cdevice.which);
        if (gone == nullptr) return;
        std::erase(controllers_, gone);
        SDL_GameControllerClose(gone);
    }
}

void SdlHaptics::Play(HapticPreset preset) {
    const Rumble rumble = RumbleOf(preset);
    for (SDL_GameController* controller : controllers_)
        SDL_GameControllerRumble(controller, rumble.low, rumble.high, rumble.milliseconds);
}

} // namespace platform
