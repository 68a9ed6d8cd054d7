// Haptic presets as rumble on the connected game controllers.
#pragma once

#include "platform/Haptics.h"

#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace platform {

// Opens every controller present and those plugged in later (HandleEvent); a preset rumbles all
// of them. With no controller, or no controller support, presets do nothing.
class SdlHaptics : public Haptics {
public:
    SdlHaptics();
    ~SdlHaptics() override;

    void Play(HapticPreset preset) override;
    // Controllers coming and going.
    void HandleEvent(const SDL_Event& event);

private:
    void OpenController(int deviceIndex);

    bool started_ = false;
    std::vector<_SDL_GameController*> controllers_;
};

} // namespace platform
