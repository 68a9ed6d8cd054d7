// The supersampling painter and the plane geometry the generated pictures share.
#include "engine/ui/SpritePainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine {

namespace {

constexpr int kGrid = 4;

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
            for (int sy = 0; sy < kGrid; ++sy)
                for (int sx = 0; sx < kGrid; ++sx)
                    sum += shader({static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kGrid,
                                   static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kGrid});
            const glm::vec4 mean = sum / static_cast<float>(kGrid * kGrid);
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

float SpritePainter::Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + t * ab));
}

bool SpritePainter::Inside(const std::vector<glm::vec2>& polygon, glm::vec2 p) {
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const glm::vec2 a = polygon[i], b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

std::vector<glm::vec2> SpritePainter::StarPoints(glm::vec2 centre, float outer, float inner) {
    constexpr float kPi = std::numbers::pi_v<float>;
    std::vector<glm::vec2> points;
    for (int i = 0; i < 10; ++i) {
        const float angle = -kPi / 2.0f + static_cast<float>(i) * kPi / 5.0f;
        points.push_back(centre + (i % 2 == 0 ? outer : inner) * glm::vec2(std::cos(angle), std::sin(angle)));
    }
    return points;
}

} // namespace engine
