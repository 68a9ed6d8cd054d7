// Painting the number symbols: signed-distance shapes, a dark rim under a white face, smoothed by supersampling.
#include "view/SymbolArt.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <vector>

namespace mt {

namespace {

// Signed distance to a shape (negative inside), points in fractions of the picture, y down.
using Shape = std::function<float(glm::vec2)>;

constexpr float kPi = std::numbers::pi_v<float>;
// Shapes 0 to 13 are solid, and the same fourteen outlines come back hollow as 14 to 27.
constexpr int kBaseShapes = SymbolArt::kDistinct / 2;
constexpr float kRim = 0.05f;     // the dark rim's width
constexpr float kHollow = 0.075f; // the face left of a hollow shape
const glm::vec4 kFace{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kRimColour{0.12f, 0.13f, 0.18f, 1.0f};

// Projects p onto the line through a and b and clamps the position to 0..1, so past either end the
// distance is to that end point. The two points must differ, as the squared length is a divisor.
float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + t * ab));
}

Shape Disc(glm::vec2 centre, float radius) {
    return [=](glm::vec2 p) { return glm::length(p - centre) - radius; };
}

// Taking the radius off the distance to a segment gives a bar with round ends.
Shape Capsule(glm::vec2 a, glm::vec2 b, float radius) {
    return [=](glm::vec2 p) { return Segment(p, a, b) - radius; };
}

// Exact distance to a polygon, sign by the even-odd rule.
Shape Polygon(std::vector<glm::vec2> points) {
    // The points move into the closure, so the returned shape owns them and can outlive this call.
    return [points = std::move(points)](glm::vec2 p) {
        float d = 1e9f;
        bool inside = false;
        // j trails i by one and starts at the last point, so the closing edge is measured as well.
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const glm::vec2 a = points[i], b = points[j];
            d = std::min(d, Segment(p, a, b));
            // Flips once for each edge that crosses the level of p to its right. An edge with both
            // ends on the same side of that level is skipped, level edges included, so the divisor
            // is not zero here.
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
        }
        return inside ? -d : d;
    };
}

// A regular polygon or star around the middle: `corners` points, every other one at `inner`
// times the radius when it is below 1, the first one straight up (turned by `turn` radians).
Shape Regular(int corners, float radius, float inner = 1.0f, float turn = 0.0f) {
    std::vector<glm::vec2> points;
    // A star needs an inner point between every two tips: 5 corners give 10 points, 36 degrees
    // apart.
    const int count = inner < 1.0f ? corners * 2 : corners;
    for (int i = 0; i < count; ++i) {
        // With y down, minus a quarter turn points straight up and growing angles run clockwise.
        // The square's extra eighth of a turn puts its first corner at the upper right, which
        // makes its sides level.
        const float angle = -kPi / 2.0f + turn + static_cast<float>(i) * 2.0f * kPi / static_cast<float>(count);
        const float r = (inner < 1.0f && i % 2 == 1) ? radius * inner : radius;
        points.push_back(glm::vec2(0.5f) + r * glm::vec2(std::cos(angle), std::sin(angle)));
    }
    return Polygon(std::move(points));
}

// A point is inside when it is inside at least one part. Where parts overlap the depth can come
// out too small, so shrinking a union shrinks each part on its own.
Shape Union(std::vector<Shape> shapes) {
    return [shapes = std::move(shapes)](glm::vec2 p) {
        float d = 1e9f;
        for (const Shape& s : shapes)
            d = std::min(d, s(p));
        return d;
    };
}

// The larger value wins, so a point counts as inside only when it is in the first shape and
// outside the hole.
Shape Subtract(Shape from, Shape hole) {
    return [from = std::move(from), hole = std::move(hole)](glm::vec2 p) { return std::max(from(p), -hole(p)); };
}

// Moves the outline outwards by that distance, or inwards when it is negative.
Shape Grown(Shape shape, float by) {
    return [shape = std::move(shape), by](glm::vec2 p) { return shape(p) - by; };
}

Shape BaseShape(int index) {
    switch (index) {
    case 0:
        return Disc({0.5f, 0.5f}, 0.34f);
    case 1:
        return Regular(4, 0.42f, 1.0f, kPi / 4.0f); // square
    case 2:
        return Polygon({{0.5f, 0.12f}, {0.88f, 0.82f}, {0.12f, 0.82f}});
    case 3:
        return Regular(4, 0.40f); // diamond
    case 4:
        return Regular(5, 0.40f, 0.45f); // star
    case 5:
        return Union({Capsule({0.5f, 0.16f}, {0.5f, 0.84f}, 0.12f), Capsule({0.16f, 0.5f}, {0.84f, 0.5f}, 0.12f)});
    case 6:
        return Regular(6, 0.38f, 1.0f, kPi / 6.0f); // hexagon, flat top
    case 7:
        return Polygon({{0.12f, 0.18f}, {0.88f, 0.18f}, {0.5f, 0.88f}});
    case 8: // heart
        return Union({Disc({0.35f, 0.38f}, 0.17f), Disc({0.65f, 0.38f}, 0.17f),
                      Polygon({{0.19f, 0.45f}, {0.81f, 0.45f}, {0.5f, 0.86f}})});
    case 9:
        return Union({Capsule({0.2f, 0.2f}, {0.8f, 0.8f}, 0.11f), Capsule({0.8f, 0.2f}, {0.2f, 0.8f}, 0.11f)});
    case 10:
        return Regular(5, 0.38f); // pentagon
    case 11:
        return Subtract(Disc({0.5f, 0.5f}, 0.36f), Disc({0.66f, 0.40f}, 0.28f)); // crescent
    case 12:                                                                     // hourglass
        return Union({Polygon({{0.18f, 0.14f}, {0.82f, 0.14f}, {0.5f, 0.5f}}),
                      Polygon({{0.5f, 0.5f}, {0.82f, 0.86f}, {0.18f, 0.86f}})});
    default:
        return Regular(4, 0.42f, 0.38f); // four-pointed star
    }
}

// Number 14 is shape 0 again: a disc of radius 0.34 less the same disc shrunk by 0.075, which
// leaves a ring from 0.265 to 0.34.
Shape ShapeFor(int shape) {
    const Shape base = BaseShape(shape % kBaseShapes);
    return shape < kBaseShapes ? base : Subtract(base, Grown(base, -kHollow));
}

engine::SpriteRef Paint(const Shape& shape) {
    const int side = SymbolArt::kSide;
    auto texture = std::make_shared<engine::Texture>();
    texture->width = texture->height = side;
    texture->pixels.resize(static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4);
    // The rim grows into a hole too, so a hollow shape is edged on both sides.
    const Shape rim = Grown(shape, kRim);
    constexpr int kGrid = 4;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Samples outside the rim add nothing, so the mean alpha is the share of the pixel
            // that is covered.
            glm::vec4 sum(0.0f); // premultiplied
            for (int sy = 0; sy < kGrid; ++sy)
                for (int sx = 0; sx < kGrid; ++sx) {
                    const glm::vec2 p((static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kGrid) / side,
                                      (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kGrid) / side);
                    // The face is tested first because the grown shape contains it as well.
                    if (shape(p) <= 0.0f) sum += kFace;
                    else if (rim(p) <= 0.0f) sum += kRimColour;
                }
            const glm::vec4 mean = sum / static_cast<float>(kGrid * kGrid);
            // Dividing by alpha gives straight colour again. With 8 of 16 samples white the mean
            // is 0.5 throughout, stored as colour 255 and alpha 128; an uncovered pixel takes
            // white instead of dividing by zero.
            const glm::vec3 colour = mean.a > 0.0f ? glm::vec3(mean) / mean.a : glm::vec3(1.0f);
            const std::size_t at =
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(side) + static_cast<std::size_t>(x)) * 4;
            for (int c = 0; c < 3; ++c)
                texture->pixels[at + static_cast<std::size_t>(c)] =
                    static_cast<std::uint8_t>(colour[c] * 255.0f + 0.5f);
            texture->pixels[at + 3] = static_cast<std::uint8_t>(mean.a * 255.0f + 0.5f);
        }
    return engine::Sprite::FromTexture(std::move(texture), "Symbol");
}

} // namespace

// The second modulo brings negative numbers into range: -1 gives -1, then 27, and 29 gives 1.
int SymbolArt::ShapeOf(int number) { return ((number % kDistinct) + kDistinct) % kDistinct; }

// Paints on the first request and keeps the sprite for the rest of the run; numbers a whole cycle
// apart share one. The map has no lock, so calls belong on one thread.
engine::SpriteRef SymbolArt::Symbol(int number) {
    static std::map<int, engine::SpriteRef> painted;
    engine::SpriteRef& sprite = painted[ShapeOf(number)];
    if (!sprite) sprite = Paint(ShapeFor(ShapeOf(number)));
    return sprite;
}

} // namespace mt
