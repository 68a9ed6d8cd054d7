// The SDL window with its OpenGL 3.3 core context.
#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <string>

struct SDL_Window;

namespace platform {

// Throws std::runtime_error when no window or context can be made.
class SdlWindow {
public:
    SdlWindow(int width, int height, const std::string& title);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // In screen points, as pointer events report positions.
    glm::ivec2 Size() const;
    // In framebuffer pixels (larger on HiDPI screens).
    glm::ivec2 DrawableSize() const;
    void SetSwapInterval(int interval);
    void Swap();
    std::uint32_t Id() const;

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int swapInterval_ = -1;
};

} // namespace platform
