// Headless driver: no window, no sound; steps the world on a fixed-step virtual clock.
//
// What a back end implements, and where this one does it:
//   [x] frame loop       steps engine::World by kStep (1/60 s of virtual time), no sleeping   NullDriver
//   [x] run limits       --frames, --seconds, World::QuitRequested, the stop flag (signals)   NullDriver
//   [ ] input            none of its own: scripts feed engine::ScriptedInput, tests the InputSystem
//   [ ] drawing          no engine::Renderer: layout and hit tests still work from rect transforms
//   [ ] sound            none: engine::AudioSource keeps its state, nothing is heard
//   [x] haptics          platform::NullHaptics, which does nothing                            NullHaptics
//   [ ] screenshot       not available (--screenshot is refused with --headless)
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
