// The real-time loop around a desktop session: frame limiter, run limits, the final screenshot.
#include "platform/desktop/DesktopDriver.h"

#include "platform/desktop/DesktopSession.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// The longest step a frame may take (a third of a second), so a stall (a window drag, a
// debugger) does not turn into a jump of the game.
constexpr double kMaxStep = 1.0 / 3.0;

double FrameSeconds(engine::World& world, const DesktopOptions& options) {
    const int fps = world.GetClock().TargetFrameRate();
    return 1.0 / static_cast<double>(std::max(fps > 0 ? fps : options.framesPerSecond, 1));
}

bool LimitReached(engine::World& world, const DesktopOptions& options, long frames, double elapsed) {
    if (options.frames && frames >= *options.frames) return true;
    if (options.seconds && elapsed >= *options.seconds) return true;
    return world.QuitRequested();
}

int Loop(engine::World& world, const DesktopOptions& options, const std::atomic<bool>& stop) {
    DesktopSession session(world, options);
    if (options.onReady) options.onReady();
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    long frames = 0;
    while (!stop.load() && !LimitReached(world, options, frames, std::chrono::duration<double>(last - start).count())) {
        const Clock::time_point now = Clock::now();
        const double step = std::min(std::chrono::duration<double>(now - last).count(), kMaxStep);
        last = now;
        if (!session.Frame(frames == 0 ? FrameSeconds(world, options) : step)) break;
        ++frames;
        std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(
                                                std::chrono::duration<double>(FrameSeconds(world, options))));
    }
    engine::Log::Info("Desktop run: {} frames, {} drawn", frames, session.Renderer().FramesDrawn());
    if (options.screenshot && !session.Capture(*options.screenshot)) return 1;
    return 0;
}

} // namespace

int DesktopDriver::Run(engine::World& world, const DesktopOptions& options, const std::atomic<bool>& stop) {
    int status = 1;
    try {
        status = Loop(world, options, stop);
    } catch (const std::exception& e) {
        engine::Log::Error("Desktop front end failed: {}", e.what());
    }
    SDL_Quit();
    return status;
}

} // namespace platform
