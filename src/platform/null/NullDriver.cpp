// Headless driver: the frame loop without a window.
#include "platform/null/NullDriver.h"

#include "engine/scene/World.h"

namespace platform {

long NullDriver::Run(engine::World& world, const Limits& limits, const std::atomic<bool>& stop) {
    long frames = 0;
    const double start = world.GetClock().UnscaledTime();
    for (;;) {
        if (stop.load() || world.QuitRequested()) break;
        if (limits.frames && frames >= *limits.frames) break;
        // Compared with a half-step margin, so "--seconds 1" runs exactly 60 frames.
        if (limits.seconds && world.GetClock().UnscaledTime() - start >= *limits.seconds - kStep * 0.5) break;
        world.Step(kStep);
        ++frames;
    }
    return frames;
}

} // namespace platform
