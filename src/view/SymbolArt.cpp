// Painting the number symbols: signed-distance shapes, a dark rim under a white face, smoothed by supersampling.
#include "view/SymbolArt.h"

#include "engine/ui/SdfShapes.h"
#include "engine/ui/SpritePainter.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <vector>

namespace mt {

namespace {

using namespace engine::sdf; // the symbols are written in the shapes' own terms

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kBaseShapes = SymbolArt::kDistinct / 2;
constexpr float kRim = 0.05f;     // the dark rim's width
constexpr float kHollow = 0.075f; // the face left of a hollow shape
const glm::vec4 kFace{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kRimColour{0.12f, 0.13f, 0.18f, 1.0f};

// A regular polygon or star around the middle: `corners` points, every other one at `inner`
// times the radius when it is below 1, the first one straight up (turned by `turn` radians).
Shape Regular(int corners, float radius, float inner = 1.0f, float turn = 0.0f) {
    std::vector<glm::vec2> points;
    const int count = inner < 1.0f ? corners * 2 : corners;
    for (int i = 0; i < count; ++i) {
        const float angle = -kPi / 2.0f + turn + static_cast<float>(i) * 2.0f * kPi / static_cast<float>(count);
        const float r = (inner < 1.0f && i % 2 == 1) ? radius * inner : radius;
        points.push_back(glm::vec2(0.5f) + r * glm::vec2(std::cos(angle), std::sin(angle)));
    }
    return Polygon(std::move(points));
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

Shape ShapeFor(int shape) {
    const Shape base = BaseShape(shape % kBaseShapes);
    return shape < kBaseShapes ? base : Subtract(base, Grown(base, -kHollow));
}

// A white face over a dark rim, points in fractions of the picture.
engine::SpriteRef Paint(const Shape& shape) {
    const int side = SymbolArt::kSide;
    const Shape rim = Grown(shape, kRim);
    return engine::SpritePainter::Paint(side, side, "Symbol", [&shape, &rim](glm::vec2 pixel) {
        const glm::vec2 p = pixel / static_cast<float>(SymbolArt::kSide);
        if (shape(p) <= 0.0f) return kFace;
        if (rim(p) <= 0.0f) return kRimColour;
        return glm::vec4(0.0f);
    });
}

} // namespace

int SymbolArt::ShapeOf(int number) { return ((number % kDistinct) + kDistinct) % kDistinct; }

engine::SpriteRef SymbolArt::Symbol(int number) {
    static std::map<int, engine::SpriteRef> painted;
    engine::SpriteRef& sprite = painted[ShapeOf(number)];
    if (!sprite) sprite = Paint(ShapeFor(ShapeOf(number)));
    return sprite;
}

} // namespace mt
