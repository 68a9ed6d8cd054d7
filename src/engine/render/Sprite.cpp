// Sprites from textures, and the generated round artwork the UI uses without image files.
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Coverage of a pixel by a shape given its signed distance (negative inside), over one pixel.
std::uint8_t Coverage(float signedDistance) {
    return static_cast<std::uint8_t>(std::clamp(0.5f - signedDistance, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// A white texture whose alpha is the coverage of a rounded square of the given side and radius.
TextureRef RoundedSquare(int side, float radius) {
    auto texture = std::make_shared<Texture>();
    texture->width = texture->height = side;
    texture->pixels.resize(static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4, 255);
    const float half = static_cast<float>(side) * 0.5f;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Distance to a box shrunk by the radius, minus the radius: the rounded box's distance.
            const float px = std::abs(static_cast<float>(x) + 0.5f - half) - (half - radius);
            const float py = std::abs(static_cast<float>(y) + 0.5f - half) - (half - radius);
            const float outside = std::hypot(std::max(px, 0.0f), std::max(py, 0.0f));
            const float inside = std::min(std::max(px, py), 0.0f);
            const std::size_t at =
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(side) + static_cast<std::size_t>(x)) * 4 + 3;
            texture->pixels[at] = Coverage(outside + inside - radius);
        }
    }
    return texture;
}

} // namespace

SpriteRef Sprite::FromTexture(TextureRef texture, std::string name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    if (texture) sprite->size = {static_cast<float>(texture->width), static_cast<float>(texture->height)};
    sprite->texture = std::move(texture);
    return sprite;
}

SpriteRef Sprite::Circle(int diameter) {
    const int side = std::max(diameter, 2);
    return FromTexture(RoundedSquare(side, static_cast<float>(side) * 0.5f), "Circle");
}

SpriteRef Sprite::RoundedRect(int cornerRadius) {
    const int radius = std::max(cornerRadius, 1);
    // Two corners and a two-pixel middle that stretches.
    auto sprite = std::make_shared<Sprite>(
        *FromTexture(RoundedSquare(radius * 2 + 2, static_cast<float>(radius)), "RoundedRect"));
    const float b = static_cast<float>(radius);
    sprite->border = {b, b, b, b};
    return sprite;
}

} // namespace engine
