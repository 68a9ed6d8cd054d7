// Painting the popups' sprites into textures: shapes by signed distance, edges anti-aliased.
#include "screens/PopupArt.h"

#include "engine/ui/SdfShapes.h"
#include "engine/ui/SpritePainter.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace mt {

namespace {

using Painter = engine::SpritePainter;
namespace sdf = engine::sdf;
using Rgba = glm::vec4;
// Colour of a point of the picture, given in pixels from the top left.
using Shader = std::function<Rgba(glm::vec2)>;

// Turns small colour functions into sprites. Make samples a shader at points measured in pixels
// from the top left and premultiplies the result for the painter. Each PopupArt function keeps its
// sprites in function-local statics, so painting happens on the first call and later calls return
// the same sprite. The shapes are written for fixed picture sizes, so a new size means new
// coordinates as well.
engine::SpriteRef Make(int width, int height, const char* name, const Shader& shader) {
    return Painter::Paint(width, height, name, [&shader](glm::vec2 p) {
        const Rgba c = shader(p);
        return Rgba(glm::vec3(c) * c.a, c.a); // premultiplied, so clear samples add no colour
    });
}

constexpr Rgba kClear{0.0f};

// A pill (rounded on both ends) centred in a width x height box.
bool InPill(glm::vec2 p, float width, float height) {
    // The pill is every point within r of a segment between the two end centres. For 120 x 64, r
    // is 32 and the segment runs from (32, 32) to (88, 32): the point (0, 32) is just inside,
    // while the corner (0, 0) is about 45 away and stays clear. The width must be at least the
    // height.
    const float r = height * 0.5f;
    const glm::vec2 a(r, r), b(width - r, r);
    return sdf::Segment(p, a, b) <= r;
}

} // namespace

engine::SpriteRef PopupArt::Rounded() {
    static const engine::SpriteRef sprite = engine::Sprite::RoundedRect(28);
    return sprite;
}

engine::SpriteRef PopupArt::Disc() {
    static const engine::SpriteRef sprite = engine::Sprite::Circle(128);
    return sprite;
}

engine::SpriteRef PopupArt::Star(bool gold) {
    static const auto paint = [](Rgba fill, Rgba rim) {
        const auto outline = sdf::StarPoints({48.0f, 51.0f}, 46.0f, 20.0f);
        const auto core = sdf::StarPoints({48.0f, 51.0f}, 38.0f, 16.0f);
        return Make(96, 96, "Star", [=](glm::vec2 p) {
            // The core is tested first because it lies within the outline; the other way round the
            // rim colour would cover the fill.
            return sdf::Inside(core, p) ? fill : sdf::Inside(outline, p) ? rim : kClear;
        });
    };
    // Both stars are painted on the first call, whichever one is asked for.
    static const engine::SpriteRef goldStar = paint({1.0f, 0.82f, 0.22f, 1.0f}, {0.93f, 0.60f, 0.10f, 1.0f});
    static const engine::SpriteRef silverStar = paint({0.86f, 0.88f, 0.92f, 1.0f}, {0.70f, 0.73f, 0.80f, 1.0f});
    return gold ? goldStar : silverStar;
}

engine::SpriteRef PopupArt::Cross() {
    static const engine::SpriteRef sprite = Make(64, 64, "Cross", [](glm::vec2 p) {
        // The distance to the nearer of two diagonals; the limit of 5 below gives strokes 10
        // pixels wide with rounded ends.
        const float d = std::min(sdf::Segment(p, {16, 16}, {48, 48}), sdf::Segment(p, {48, 16}, {16, 48}));
        return d <= 5.0f ? Rgba(1.0f) : kClear;
    });
    return sprite;
}

engine::SpriteRef PopupArt::Coin() {
    static const engine::SpriteRef sprite = Make(64, 64, "Coin", [](glm::vec2 p) {
        const float r = glm::length(p - glm::vec2(32.0f));
        // The tests go from the edge inwards, so each needs just a lower bound: r = 28 gets the
        // rim colour, r = 20 the bright band and r = 16 the darker inner ring. Changing their
        // order would let a wide band swallow the ones outside it.
        if (r > 30.0f) return kClear;
        if (r > 26.0f) return Rgba(0.91f, 0.58f, 0.12f, 1.0f);
        if (r > 18.0f) return Rgba(1.0f, 0.80f, 0.22f, 1.0f);
        if (r > 15.0f) return Rgba(0.95f, 0.68f, 0.16f, 1.0f);
        return Rgba(1.0f, 0.87f, 0.40f, 1.0f);
    });
    return sprite;
}

engine::SpriteRef PopupArt::Gear() {
    static const engine::SpriteRef sprite = Make(64, 64, "Gear", [](glm::vec2 p) {
        const glm::vec2 d = p - glm::vec2(32.0f);
        const float r = glm::length(d);
        // The cosine of eight times the angle is positive in eight sectors of 22.5 degrees, with
        // gaps of the same width between them.
        const bool tooth = std::cos(8.0f * std::atan2(d.y, d.x)) > 0.0f;
        // At r = 26 a point is solid on a tooth and clear in a gap; below 10 it falls in the hole.
        const bool solid = r <= (tooth ? 30.0f : 23.0f) && r >= 10.0f;
        return solid ? Rgba(1.0f) : kClear;
    });
    return sprite;
}

engine::SpriteRef PopupArt::Switch(bool on) {
    static const auto paint = [](bool isOn) {
        constexpr float kWidth = 120.0f, kHeight = 64.0f;
        const Rgba track = isOn ? Rgba(0.35f, 0.78f, 0.50f, 1.0f) : Rgba(0.74f, 0.76f, 0.82f, 1.0f);
        // The knob's centre is x = 88 when on and 32 when off, the centres of the pill's round
        // ends, so its radius of 25 leaves 7 pixels of track around it.
        const glm::vec2 knob(isOn ? kWidth - 32.0f : 32.0f, 32.0f);
        return Make(120, 64, isOn ? "SwitchOn" : "SwitchOff", [=](glm::vec2 p) {
            if (glm::length(p - knob) <= 25.0f) return Rgba(1.0f);
            return InPill(p, kWidth, kHeight) ? track : kClear;
        });
    };
    static const engine::SpriteRef onSprite = paint(true);
    static const engine::SpriteRef offSprite = paint(false);
    return on ? onSprite : offSprite;
}

} // namespace mt
