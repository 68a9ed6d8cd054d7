// The desktop frame loop: a window, the world stepped at its frame rate, drawn when it changes.
#pragma once

#include "platform/desktop/DesktopOptions.h"

#include <atomic>

namespace engine {
class World;
}

namespace platform {

// Opens the window (logging the video driver in use; without a display SDL falls back to its
// offscreen driver), installs the renderer, sound and haptics backends, and runs frames: SDL
// events into the input layer, one world step of the real time elapsed, sound sources onto the
// mixer, and a drawn frame only when something visible changed. A frame limiter sleeps to the
// game's target frame rate (vertical sync as the game sets it). Ends when the window closes,
// the game asks to quit, the stop flag rises or a limit of the options is reached; writes the
// screenshot, if asked, from the last frame. Returns the exit status: 0, or 1 when the window
// or the screenshot could not be made.
class DesktopDriver {
public:
    static int Run(engine::World& world, const DesktopOptions& options, const std::atomic<bool>& stop);
};

} // namespace platform
