// One desktop run's backends wired together: window, renderer, sound, haptics, input, and a frame at a time.
#pragma once

#include "platform/desktop/DesktopAudio.h"
#include "platform/desktop/DesktopOptions.h"
#include "platform/desktop/GlRenderer.h"
#include "platform/desktop/InputBridge.h"
#include "platform/desktop/PadBridge.h"
#include "platform/desktop/SceneIndex.h"
#include "platform/desktop/SdlHaptics.h"
#include "platform/desktop/SdlWindow.h"

#include <filesystem>

namespace engine {
class World;
}

namespace platform {

// Installs itself as the current renderer and haptics backend for its lifetime. Frame runs one
// frame with the delta given (the driver measures real time; tests pass fixed steps), so the
// same code serves the window loop, the tests and the benchmarks. Throws std::runtime_error
// when the window cannot be made.
class DesktopSession {
public:
    DesktopSession(engine::World& world, const DesktopOptions& options);
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // SDL events into the input layer, one world step, sound, and a frame drawn if anything
    // changed. Returns false once the window was closed.
    bool Frame(double deltaSeconds);
    // Draws the current state at once, without stepping the world, and writes it as a PNG.
    bool Capture(const std::filesystem::path& file);

    GlRenderer& Renderer() { return renderer_; }
    DesktopAudio& Audio() { return audio_; }
    const InputBridge& Input() const { return input_; }
    const PadBridge& Pads() const { return pads_; }
    const SceneIndex& Index() const { return index_; }

private:
    bool PumpEvents();
    void HandleWindowEvent(const union SDL_Event& event);
    // The app goes to the background (minimised, hidden, focus given to another program) and
    // comes back; each trip is reported once, and a return needs a trip (un-maximising is none).
    void EnterBackground();
    void ReturnFromBackground();
    void HandleDrop(const union SDL_Event& event);
    void ApplyClockSettings();

    engine::World& world_;
    SdlWindow window_;
    GlRenderer renderer_;
    DesktopAudio audio_;
    SdlHaptics haptics_;
    InputBridge input_;
    PadBridge pads_;
    SceneIndex index_;
    double realTime_ = 0.0;
    bool inBackground_ = false;
    bool minimised_ = false;
    std::function<void(const std::filesystem::path&)> onDropFile_;
};

} // namespace platform
