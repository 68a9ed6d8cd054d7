// The offscreen video driver forced, a small context window that never shows, and the GL renderer on it.
#include "platform/desktop/OffscreenRenderer.h"

#include "platform/desktop/GlRenderer.h"
#include "platform/desktop/SdlWindow.h"

#include <SDL.h>

namespace platform {

OffscreenRenderer::OffscreenRenderer() {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    window_ = std::make_unique<SdlWindow>(64, 64, "Marbletint");
    renderer_ = std::make_unique<GlRenderer>(*window_, MarbleTechnique::Quads);
    engine::Renderer::SetCurrent(renderer_.get());
}

OffscreenRenderer::~OffscreenRenderer() {
    if (engine::Renderer::Current() == renderer_.get()) engine::Renderer::SetCurrent(nullptr);
    renderer_.reset();
    window_.reset();
    SDL_Quit();
}

} // namespace platform
