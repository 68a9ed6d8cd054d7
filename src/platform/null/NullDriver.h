// Headless driver: no window, no sound; steps the world on a fixed-step virtual clock.
#pragma once

#include <atomic>
#include <optional>

namespace engine {
class World;
}

namespace platform {

// Runs frames back to back (no sleeping), each advancing game time by one fixed step, so ten
// minutes of game time take well under a second. Stops after the frame or time limit, when the
// game asks to quit, or when the stop flag is raised (a signal).
class NullDriver {
public:
    static constexpr double kStep = 1.0 / 60.0;

    struct Limits {
        std::optional<long> frames;
        std::optional<double> seconds;
    };

    // Returns the number of frames run.
    static long Run(engine::World& world, const Limits& limits, const std::atomic<bool>& stop);
};

} // namespace platform
