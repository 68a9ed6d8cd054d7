// Painting the screens' artwork: shapes by signed distance, layered, edges smoothed by supersampling.
#include "screens/UiArt.h"

#include "engine/ui/SdfShapes.h"
#include "engine/ui/SpritePainter.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <utility>
#include <vector>

namespace mt {

namespace {

using Painter = engine::SpritePainter;
using namespace engine::sdf; // the pictures are written in the shapes' own terms
using Rgba = glm::vec4;

// Paints the screens' sprites in code. A shape gives a signed distance, zero or less inside;
// IconShape picks one, Paint stacks coloured shapes into a picture, and the public functions
// choose sizes and colours. Pictures without parameters are kept in function-local statics, icons
// and pills in static maps under their key, while each Gradient call makes a new texture. Shape
// points run from 0 to 1 with y downward, and layer lists go from back to front.
struct Layer {
    Shape shape;
    Rgba color;
};

constexpr float kPi = std::numbers::pi_v<float>;
constexpr Rgba kWhite{1.0f};
constexpr Rgba kOutline{0.20f, 0.22f, 0.32f, 1.0f};

// Layers composited front over back at every sample, points in fractions of the picture.
engine::SpriteRef Paint(int side, const char* name, const std::vector<Layer>& layers) {
    // Turns pixel positions into fractions of the picture: at side 96, position 48 becomes 0.5.
    // One shape can therefore be painted at any side.
    const float step = 1.0f / static_cast<float>(side);
    return Painter::Paint(side, side, name, [&layers, step](glm::vec2 pixel) {
        const glm::vec2 p = pixel * step;
        Rgba c(0.0f); // premultiplied
        for (const Layer& layer : layers) {
            // A sample is either in or out, with the boundary counted as in; soft edges come from
            // the painter's supersampling.
            if (layer.shape(p) > 0.0f) continue;
            const Rgba top(glm::vec3(layer.color) * layer.color.a, layer.color.a);
            // Source-over for premultiplied colours. White at alpha 0.45 over nothing gives 0.45
            // in each channel, and an opaque layer makes the factor 0, hiding what was below it.
            c = top + c * (1.0f - top.a);
        }
        return c;
    });
}

Shape IconShape(UiArt::Icon icon) {
    using I = UiArt::Icon;
    switch (icon) {
    case I::Back:
        return Union(
            {Capsule({0.60f, 0.24f}, {0.36f, 0.50f}, 0.075f), Capsule({0.36f, 0.50f}, {0.60f, 0.76f}, 0.075f)});
    case I::Home:
        // The door is cut down to 0.90, past the wall's lower edge at 0.84, so no sliver of wall
        // is left beneath it.
        return Subtract(Union({Polygon({{0.14f, 0.50f}, {0.50f, 0.16f}, {0.86f, 0.50f}}),
                               Box({0.25f, 0.45f}, {0.75f, 0.84f}, 0.04f)}),
                        Box({0.43f, 0.60f}, {0.57f, 0.90f}, 0.03f));
    case I::Palette:
        return Subtract(Disc({0.50f, 0.50f}, 0.38f), Union({Disc({0.34f, 0.38f}, 0.07f), Disc({0.52f, 0.30f}, 0.07f),
                                                            Disc({0.68f, 0.42f}, 0.07f), Disc({0.60f, 0.66f}, 0.11f)}));
    case I::Bulb:
        // The neck starts at 0.52, inside the glass that reaches down to 0.64, so the two merge.
        // The bars below stay apart, with gaps of 0.04 and 0.03.
        return Union({Disc({0.50f, 0.40f}, 0.24f), Box({0.38f, 0.52f}, {0.62f, 0.70f}, 0.04f),
                      Box({0.40f, 0.74f}, {0.60f, 0.80f}, 0.03f), Box({0.44f, 0.83f}, {0.56f, 0.88f}, 0.025f)});
    case I::Reset:
        return Union({Arc({0.50f, 0.52f}, 0.27f, 0.11f, 1.35f * kPi, 1.75f * kPi),
                      Polygon({{0.58f, 0.08f}, {0.80f, 0.26f}, {0.56f, 0.38f}})});
    case I::Wand:
        return Union(
            {Capsule({0.22f, 0.80f}, {0.58f, 0.44f}, 0.06f), Polygon(StarPoints({0.68f, 0.30f}, 0.22f, 0.09f))});
    case I::Stop:
        return Union({Box({0.28f, 0.24f}, {0.43f, 0.76f}, 0.04f), Box({0.57f, 0.24f}, {0.72f, 0.76f}, 0.04f)});
    case I::Plus:
        return Union({Capsule({0.24f, 0.50f}, {0.76f, 0.50f}, 0.08f), Capsule({0.50f, 0.24f}, {0.50f, 0.76f}, 0.08f)});
    case I::Minus:
        return Capsule({0.24f, 0.50f}, {0.76f, 0.50f}, 0.08f);
    case I::Lock:
        return Union({Box({0.24f, 0.46f}, {0.76f, 0.86f}, 0.07f), Arc({0.50f, 0.44f}, 0.17f, 0.08f, 0.0f, kPi)});
    case I::Play:
        return Polygon({{0.32f, 0.20f}, {0.80f, 0.50f}, {0.32f, 0.80f}});
    case I::Find:
        // The handle starts about 0.21 from the lens's centre (0.15 along both axes), which lies
        // on the ring of radius 0.20, so the two parts join.
        return Union({Ring({0.42f, 0.42f}, 0.20f, 0.09f), Capsule({0.57f, 0.57f}, {0.78f, 0.78f}, 0.075f)});
    }
    // Reached only by a value outside the enumerators, as each of them returns above. Leaving out
    // a default case lets a compiler warn when a new icon has no shape.
    return Disc({0.5f, 0.5f}, 0.3f);
}

} // namespace

engine::SpriteRef UiArt::IconSprite(Icon icon) {
    static std::map<Icon, engine::SpriteRef> painted;
    // The first request for an icon inserts an empty entry, and the reference lets the next line
    // fill that entry in place.
    engine::SpriteRef& sprite = painted[icon];
    if (!sprite) sprite = Paint(96, "Icon", {{IconShape(icon), kWhite}});
    return sprite;
}

engine::SpriteRef UiArt::Hand() {
    static const engine::SpriteRef sprite = [] {
        const Shape hand = Union(
            {Capsule({0.44f, 0.16f}, {0.44f, 0.56f}, 0.085f), // pointing finger
             Capsule({0.56f, 0.50f}, {0.56f, 0.62f}, 0.075f), Capsule({0.67f, 0.54f}, {0.67f, 0.64f}, 0.07f),
             Capsule({0.77f, 0.58f}, {0.77f, 0.66f}, 0.062f), Capsule({0.30f, 0.62f}, {0.40f, 0.74f}, 0.07f), // thumb
             Box({0.38f, 0.56f}, {0.82f, 0.88f}, 0.12f)});
        // The outline is the same hand grown by 0.035, about 4.5 of the 128 pixels. It comes first
        // in the list, so the white hand covers all but its rim.
        return Paint(128, "Hand", {{Grown(hand, 0.035f), kOutline}, {hand, kWhite}});
    }();
    return sprite;
}

engine::SpriteRef UiArt::Ripple() {
    static const engine::SpriteRef sprite = Paint(128, "Ripple",
                                                  {{Ring({0.5f, 0.5f}, 0.44f, 0.05f), Rgba(1.0f, 1.0f, 1.0f, 0.45f)},
                                                   {Ring({0.5f, 0.5f}, 0.30f, 0.06f), Rgba(1.0f, 1.0f, 1.0f, 0.75f)}});
    return sprite;
}

engine::SpriteRef UiArt::Gradient(glm::vec4 top, glm::vec4 bottom) {
    auto texture = std::make_shared<engine::Texture>();
    constexpr int kRows = 256;
    texture->width = 2;
    texture->height = kRows;
    for (int y = 0; y < kRows; ++y) {
        // Dividing by 255, not 256, makes row 0 exactly the top colour and row 255 exactly the
        // bottom one.
        const glm::vec4 c = glm::mix(top, bottom, static_cast<float>(y) / static_cast<float>(kRows - 1));
        // Both columns get the same colour. Channels must lie within 0 to 1 to fit a byte: 0.5
        // gives 127.5 + 0.5, stored as 128.
        for (int x = 0; x < 2; ++x)
            for (int k = 0; k < 4; ++k)
                texture->pixels.push_back(static_cast<std::uint8_t>(c[k] * 255.0f + 0.5f));
    }
    return engine::Sprite::FromTexture(std::move(texture), "Gradient");
}

engine::SpriteRef UiArt::Pill(int width, int height) {
    static std::map<std::pair<int, int>, engine::SpriteRef> painted;
    engine::SpriteRef& sprite = painted[{width, height}];
    if (sprite) return sprite;
    // The texture is at least 2 by 2 pixels, while the map key keeps the size asked for: Pill(0,
    // 0) and Pill(2, 2) look alike but are cached apart.
    const int w = std::max(width, 2), h = std::max(height, 2);
    auto texture = std::make_shared<engine::Texture>();
    texture->width = w;
    texture->height = h;
    // Starts fully white and opaque; the loop below rewrites alpha alone, so the colour stays
    // white right through the soft edge.
    texture->pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 255);
    const float r = static_cast<float>(h) * 0.5f;
    // The pill is every point within r of a line between the two end centres. At 200 by 34, r is
    // 17 and the line runs from x = 17 to x = 183.
    const glm::vec2 a(r, r), b(static_cast<float>(w) - r, r);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Distance from the pixel's centre to the pill's edge, negative inside. Alpha fades
            // across one pixel: -0.5 gives 255, 0 gives 128 and 0.5 gives 0.
            const float d = Segment({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}, a, b) - r;
            texture
                ->pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4 +
                         3] = static_cast<std::uint8_t>(std::clamp(0.5f - d, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    sprite = engine::Sprite::FromTexture(std::move(texture), "Pill");
    return sprite;
}

engine::SpriteRef UiArt::Card() {
    static const engine::SpriteRef sprite = [] {
        // 96 pixels: a rounded face of radius 24 over a shadow that falls 6 pixels below it.
        constexpr float kSide = 96.0f;
        const Shape face = Box({4.0f / kSide, 2.0f / kSide}, {92.0f / kSide, 88.0f / kSide}, 24.0f / kSide);
        std::vector<Layer> layers;
        // Builds the soft shadow from three faint shapes grown by 4.8, 3.2 and 1.6 pixels. Where
        // all three overlap, alpha reaches 1 - 0.94 cubed, about 0.17, and it thins to 0.06 at the
        // rim. The face goes on the list afterwards so that it covers them.
        for (int i = 3; i >= 1; --i) {
            const float spread = static_cast<float>(i) * 1.6f / kSide;
            layers.push_back(
                {Grown(Box({4.0f / kSide, 8.0f / kSide}, {92.0f / kSide, 93.0f / kSide}, 24.0f / kSide), spread),
                 Rgba(0.12f, 0.14f, 0.28f, 0.06f)});
        }
        layers.push_back({face, kWhite});
        auto card = std::make_shared<engine::Sprite>(*Paint(96, "Card", layers));
        // The rounded corners take 4 + 24 = 28 pixels at the sides, 2 + 24 = 26 at the top and 8 +
        // 24 = 32 at the bottom. The borders are a little larger, so slicing keeps the corners out
        // of the stretched middle.
        card->border = {30.0f, 34.0f, 30.0f, 30.0f};
        return engine::SpriteRef(card);
    }();
    return sprite;
}

} // namespace mt
