// The supersampling painter of the generated pictures.
#include "engine/ui/SpritePainter.h"

#include <algorithm>
#include <cstdint>

namespace engine {

namespace {

// Renders a shader function into a four-channel, 8-bit texture and wraps that in a named sprite.
// Each pixel sums a square grid of shader samples, averages them, divides the alpha back out and
// stores rounded bytes.
constexpr int kGrid = 4;

// Adding 0.5 before the cast rounds to nearest: 0.5 becomes 128, not 127.
std::uint8_t Byte(float value) { return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); }

} // namespace

SpriteRef SpritePainter::Paint(int width, int height, const char* name, const Shader& shader) {
    auto texture = std::make_shared<Texture>();
    texture->width = width;
    texture->height = height;
    texture->pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            glm::vec4 sum(0.0f);
            // Samples sit at the centres of the grid cells, at 0.125, 0.375, 0.625 and 0.875 of a
            // pixel.
            for (int sy = 0; sy < kGrid; ++sy)
                for (int sx = 0; sx < kGrid; ++sx)
                    sum += shader({static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kGrid,
                                   static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kGrid});
            const glm::vec4 mean = sum / static_cast<float>(kGrid * kGrid);
            // Half a pixel of opaque red averages to (0.5, 0, 0, 0.5); dividing by alpha restores
            // full red.
            const glm::vec3 colour = mean.a > 0.0f ? glm::vec3(mean) / mean.a : glm::vec3(1.0f);
            const std::size_t at =
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
            for (int c = 0; c < 3; ++c)
                texture->pixels[at + static_cast<std::size_t>(c)] = Byte(colour[c]);
            texture->pixels[at + 3] = Byte(mean.a);
        }
    }
    return Sprite::FromTexture(std::move(texture), name);
}

} // namespace engine
