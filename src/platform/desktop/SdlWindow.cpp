// Window and GL context creation, with the video driver and GL renderer in use logged.
#include "platform/desktop/SdlWindow.h"

#include "engine/core/Log.h"
#include "platform/desktop/SdlDrivers.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <stdexcept>

namespace platform {

namespace {

// Opens a window with an OpenGL 3.3 core context and owns both, along with a reference on SDL's
// video and event subsystems. The order of construction matters: driver choice, video start,
// context attributes, window, context. The destructor goes the opposite way. When a step fails,
// the constructor itself releases what it already made before throwing, because no destructor runs
// for an object that was never completed.
void RequestCoreContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

// Only builds the exception; the caller throws it.
std::runtime_error Failure(const char* what) { return std::runtime_error(std::string(what) + ": " + SDL_GetError()); }

} // namespace

SdlWindow::SdlWindow(int width, int height, const std::string& title) {
    SdlDrivers::ChooseVideo();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw Failure("cannot start SDL video");
    RequestCoreContext();
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw Failure("cannot open the window");
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw Failure("cannot create an OpenGL 3.3 context");
    }
    // The glGetString calls in the log line below need a current context.
    SDL_GL_MakeCurrent(window_, context_);
    const glm::ivec2 drawable = DrawableSize();
    engine::Log::Info("Video driver {}, {} x {} window ({} x {} pixels), OpenGL {} on {}", SDL_GetCurrentVideoDriver(),
                      width, height, drawable.x, drawable.y, reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                      reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}

SdlWindow::~SdlWindow() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 SdlWindow::Size() const {
    glm::ivec2 size;
    SDL_GetWindowSize(window_, &size.x, &size.y);
    return size;
}

glm::ivec2 SdlWindow::DrawableSize() const {
    glm::ivec2 size;
    SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
    return size;
}

void SdlWindow::SetSwapInterval(int interval) {
    // The member starts at -1, so a first request for 0 or 1 does reach SDL, while repeats cost
    // nothing. The value is remembered whether or not the driver accepts it, so a refused interval
    // isn't tried again until a different one is asked for.
    if (interval == swapInterval_) return;
    swapInterval_ = interval;
    SDL_GL_SetSwapInterval(interval);
}

void SdlWindow::Swap() { SDL_GL_SwapWindow(window_); }

// SDL's window events carry this same number, which lets a caller match them to this window.
std::uint32_t SdlWindow::Id() const { return SDL_GetWindowID(window_); }

} // namespace platform
