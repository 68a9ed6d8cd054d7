// The signed-distance shapes and the plane geometry the generated pictures share.
#include "engine/ui/SdfShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace engine::sdf {

namespace {
// Builds shapes as closures that map a point to a signed distance, so they can be nested freely.
// Segment and Inside do the geometry for the capsule and polygon, while Union, Subtract and Grown
// combine or adjust the distances of other shapes. Each closure owns copies of its inputs, so it
// can outlive the call that made it.
constexpr float kPi = std::numbers::pi_v<float>;
} // namespace

float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    // Clamping t keeps the nearest point between the ends; a and b must differ, since their
    // squared distance is the divisor.
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + t * ab));
}

bool Inside(const std::vector<glm::vec2>& polygon, glm::vec2 p) {
    bool inside = false;
    // For an empty polygon the size minus one wraps around, but the loop never runs, so j is not
    // used.
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const glm::vec2 a = polygon[i], b = polygon[j];
        // Comparing the two ends' sides first skips horizontal edges, so the division never sees
        // equal heights, and a corner shared by two edges is not counted twice.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

std::vector<glm::vec2> StarPoints(glm::vec2 centre, float outer, float inner) {
    std::vector<glm::vec2> points;
    for (int i = 0; i < 10; ++i) {
        // Steps of 36 degrees from straight up; even corners take the outer radius, odd ones the
        // inner.
        const float angle = -kPi / 2.0f + static_cast<float>(i) * kPi / 5.0f;
        points.push_back(centre + (i % 2 == 0 ? outer : inner) * glm::vec2(std::cos(angle), std::sin(angle)));
    }
    return points;
}

Shape Capsule(glm::vec2 a, glm::vec2 b, float radius) {
    return [=](glm::vec2 p) { return Segment(p, a, b) - radius; };
}

Shape Disc(glm::vec2 centre, float radius) {
    return [=](glm::vec2 p) { return glm::length(p - centre) - radius; };
}

Shape Box(glm::vec2 low, glm::vec2 high, float radius) {
    return [=](glm::vec2 p) {
        const glm::vec2 centre = (low + high) * 0.5f;
        // Measured from the box shrunk by radius: for a box from 0 to 10 with radius 2, the point
        // (12, 5) gives q = (4, -3) and a distance of 4 - 2 = 2.
        const glm::vec2 q = glm::abs(p - centre) - ((high - low) * 0.5f - glm::vec2(radius));
        return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    };
}

Shape Polygon(std::vector<glm::vec2> points) {
    return [points = std::move(points)](glm::vec2 p) {
        float d = 1e9f;
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
            d = std::min(d, Segment(p, points[i], points[j]));
        return Inside(points, p) ? -d : d;
    };
}

Shape Arc(glm::vec2 centre, float radius, float width, float gapFrom, float gapTo) {
    return [=](glm::vec2 p) {
        const glm::vec2 d = p - centre;
        float angle = std::atan2(d.y, d.x);
        // atan2 gives -pi to pi; shifting negatives to 0 to 2 pi means the gap bounds must use
        // that range too, with gapFrom not above gapTo.
        if (angle < 0.0f) angle += 2.0f * kPi;
        const float ring = std::abs(glm::length(d) - radius) - width * 0.5f;
        if (angle < gapFrom || angle > gapTo) return ring;
        // Inside the gap: the distance to the nearer end cap.
        const glm::vec2 a = centre + radius * glm::vec2(std::cos(gapFrom), std::sin(gapFrom));
        const glm::vec2 b = centre + radius * glm::vec2(std::cos(gapTo), std::sin(gapTo));
        // Measuring to the centre line's end points rounds the caps with half the width.
        return std::min(glm::length(p - a), glm::length(p - b)) - width * 0.5f;
    };
}

Shape Ring(glm::vec2 centre, float radius, float width) {
    return [=](glm::vec2 p) { return std::abs(glm::length(p - centre) - radius) - width * 0.5f; };
}

Shape Union(std::vector<Shape> shapes) {
    return [shapes = std::move(shapes)](glm::vec2 p) {
        // An empty union keeps this large value, so every point counts as outside.
        float d = 1e9f;
        for (const Shape& s : shapes)
            d = std::min(d, s(p));
        return d;
    };
}

Shape Subtract(Shape from, Shape hole) {
    // Negating the hole turns its inside positive: -5 in the shape and -2 in the hole give 2,
    // outside.
    return [from = std::move(from), hole = std::move(hole)](glm::vec2 p) { return std::max(from(p), -hole(p)); };
}

Shape Grown(Shape shape, float by) {
    return [shape = std::move(shape), by](glm::vec2 p) { return shape(p) - by; };
}

} // namespace engine::sdf
