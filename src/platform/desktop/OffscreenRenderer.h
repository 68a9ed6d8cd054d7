// A renderer with no window on show: SDL's offscreen driver gives the GL context, for drawing frames into files.
#pragma once

#include <memory>

namespace platform {

class GlRenderer;
class SdlWindow;

// Installs itself as the current renderer for its lifetime, whatever display the machine has
// (or has not). Throws std::runtime_error when no GL context can be made.
class OffscreenRenderer {
public:
    OffscreenRenderer();
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

private:
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<GlRenderer> renderer_;
};

} // namespace platform
