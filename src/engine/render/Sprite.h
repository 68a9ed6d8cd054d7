// A sprite: a region of a texture with its native size and slicing borders, as UI images show it.
#pragma once

#include "engine/render/Texture.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>

namespace engine {

struct Sprite;
using SpriteRef = std::shared_ptr<const Sprite>;

// Without a texture a sprite is a plain white rectangle, which a tint turns into any colour.
struct Sprite {
    std::string name;
    TextureRef texture;
    // The region of the texture: u0, v0 (top left), u1, v1 (bottom right), v growing downwards.
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
    // Native size in pixels: what SetNativeSize gives an image.
    glm::vec2 size{100.0f, 100.0f};
    // Nine-slice borders in pixels (left, bottom, right, top): the corners keep their size when
    // a sliced image is stretched.
    glm::vec4 border{0.0f};

    static SpriteRef FromTexture(TextureRef texture, std::string name);
    // Generated artwork, white, anti-aliased, for tinting: a disc, and a rounded rectangle
    // sliced so its corners stay round at any size.
    static SpriteRef Circle(int diameter);
    static SpriteRef RoundedRect(int cornerRadius);
};

} // namespace engine
