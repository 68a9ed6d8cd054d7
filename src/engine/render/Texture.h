// A picture's pixels as the engine keeps them, and the drawing backend's copy of them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// Pixels are RGBA, 8 bits a channel, rows from the top. A picture rendered by the backend may
// live on the graphics card only: its pixel list is then empty and only `native` holds it.
struct Texture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    // Bump after changing the pixels so the backend uploads them again.
    std::uint64_t version = 0;
    // The backend's handle, released with the texture.
    std::shared_ptr<void> native;
};

using TextureRef = std::shared_ptr<Texture>;

} // namespace engine
