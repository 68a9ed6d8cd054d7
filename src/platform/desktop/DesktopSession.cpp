// The frame of a desktop run: events, step, sound, drawing; window and focus events to the world.
#include "platform/desktop/DesktopSession.h"

#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"

#include <SDL.h>

namespace platform {

// Connects the window, renderer, audio, haptics and input to one world and drives them a frame at
// a time. Frame takes in events, steps the input and then the world, refreshes the scene index,
// and passes that index's sources to the mixer and the index itself to the renderer. Window events
// also feed a small background state that turns overlapping focus, minimise and hide events into
// single pause and resume notices.
DesktopSession::DesktopSession(engine::World& world, const DesktopOptions& options)
    : world_(world), window_(options.width, options.height, options.title), renderer_(window_, options.technique),
      input_(world.GetSystem<engine::InputSystem>()), pads_(world.GetSystem<engine::InputSystem>()),
      onDropFile_(options.onDropFile) {
    const glm::ivec2 size = window_.Size();
    world_.GetSystem<engine::InputSystem>().SetScreenSize(size.x, size.y);
    engine::Renderer::SetCurrent(&renderer_);
    platform::Haptics::SetCurrent(&haptics_);
}

DesktopSession::~DesktopSession() {
    // Clears the slot only if this session still fills it, so a backend installed since then
    // stays.
    if (engine::Renderer::Current() == &renderer_) engine::Renderer::SetCurrent(nullptr);
    if (platform::Haptics::Current() == &haptics_) platform::Haptics::SetCurrent(nullptr);
}

bool DesktopSession::Frame(double deltaSeconds) {
    // Advanced before the events are read, so events and input_.Step share one time within a
    // frame. It is the sum of the deltas: three steps of 0.25 give 0.75.
    realTime_ += deltaSeconds;
    if (!PumpEvents()) return false;
    input_.Step(realTime_);
    ApplyClockSettings();
    world_.Step(deltaSeconds);
    // Refreshed after the step, so sound and drawing work from the scene as the step left it.
    index_.Refresh(world_);
    audio_.Sync(index_.AudioSources());
    renderer_.Frame(world_, index_, false);
    return true;
}

bool DesktopSession::Capture(const std::filesystem::path& file) {
    renderer_.RequestScreenshot(file);
    renderer_.Frame(world_, index_, true);
    return renderer_.ScreenshotWritten();
}

bool DesktopSession::PumpEvents() {
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // The queue is still drained after a quit; Frame then returns before stepping the world.
        if (event.type == SDL_QUIT) open = false;
        else if (event.type == SDL_WINDOWEVENT) HandleWindowEvent(event);
        else if (event.type == SDL_DROPFILE) HandleDrop(event);
        else if (event.type == SDL_CONTROLLERDEVICEADDED || event.type == SDL_CONTROLLERDEVICEREMOVED) {
            haptics_.HandleEvent(event);
            pads_.Handle(event);
        } else if (!pads_.Handle(event)) {
            input_.Handle(event, window_.Size(), realTime_);
        }
    }
    return open;
}

void DesktopSession::HandleWindowEvent(const SDL_Event& event) {
    if (event.window.windowID != window_.Id()) return;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        const glm::ivec2 size = window_.Size();
        world_.GetSystem<engine::InputSystem>().SetScreenSize(size.x, size.y);
        renderer_.SetDirty();
        break;
    }
    case SDL_WINDOWEVENT_EXPOSED:
        renderer_.SetDirty();
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // Fingers are cancelled before the world hears of the loss. Focus goes before pause here,
        // and the return below runs in the reverse order.
        input_.CancelFingers();
        world_.SendApplicationFocus(false);
        EnterBackground();
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        ReturnFromBackground();
        world_.SendApplicationFocus(true);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        minimised_ = true;
        EnterBackground();
        break;
    case SDL_WINDOWEVENT_HIDDEN:
        EnterBackground();
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        // Only the flag is cleared; the return is reported by a later restore, show or focus
        // event.
        minimised_ = false;
        break;
    case SDL_WINDOWEVENT_RESTORED:
        // Must be cleared first, as ReturnFromBackground refuses while it is set.
        minimised_ = false;
        ReturnFromBackground();
        break;
    case SDL_WINDOWEVENT_SHOWN:
        ReturnFromBackground();
        break;
    default:
        break;
    }
}

void DesktopSession::EnterBackground() {
    // Losing focus and then being minimised sends one pause, not two.
    if (inBackground_) return;
    inBackground_ = true;
    world_.SendApplicationPause(true);
}

void DesktopSession::ReturnFromBackground() {
    // A window still minimised has not come back, whatever focus it reports; a restore from
    // maximised sends the same event as one from minimised, and only the trip tells them apart.
    if (!inBackground_ || minimised_) return;
    inBackground_ = false;
    world_.SendApplicationPause(false);
}

void DesktopSession::HandleDrop(const SDL_Event& event) {
    if (event.drop.file == nullptr) return;
    const std::filesystem::path file(event.drop.file);
    // SDL leaves the path string to the receiver. It has been copied into file by now, and is
    // freed even when no callback is set.
    SDL_free(event.drop.file);
    if (onDropFile_) onDropFile_(file);
}

void DesktopSession::ApplyClockSettings() { window_.SetSwapInterval(world_.GetClock().VSyncCount() > 0 ? 1 : 0); }

} // namespace platform
