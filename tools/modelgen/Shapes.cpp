// Point tests for the solids the recipes are built from.
#include "Shapes.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace modelgen {

// Builds the solids as closures: each factory captures its arguments by value, so the returned
// test outlives the call and can be run on one point after another. The 2D helpers answer at once
// instead, because decals already hold their point. Dividing by radii or size reduces most tests
// to a unit shape, so those values must not be zero.
VoxelGrid::Shape Shapes::Ellipsoid(glm::vec3 centre, glm::vec3 radii) {
    return [=](glm::vec3 c) {
        const glm::vec3 d = (c - centre) / radii;
        return glm::dot(d, d) <= 1.0f;
    };
}

VoxelGrid::Shape Shapes::Block(glm::vec3 lo, glm::vec3 hi) {
    return [=](glm::vec3 c) { return glm::all(glm::greaterThanEqual(c, lo)) && glm::all(glm::lessThan(c, hi)); };
}

VoxelGrid::Shape Shapes::Rod(glm::vec3 a, glm::vec3 b, float ra, float rb) {
    return [=](glm::vec3 c) {
        const glm::vec3 ab = b - a;
        // t is the nearest point's place along the axis. Clamping rounds the ends, so the solid
        // reaches past a and b by their radii. From radius 1.6 to 2.4, halfway gives 2.0. a and b
        // must differ.
        const float t = std::clamp(glm::dot(c - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        const float r = ra + (rb - ra) * t;
        return glm::length(c - (a + t * ab)) <= r;
    };
}

VoxelGrid::Shape Shapes::DiscY(glm::vec2 centreXZ, float radius, float y0, float y1) {
    return [=](glm::vec3 c) { return c.y >= y0 && c.y < y1 && glm::length(glm::vec2(c.x, c.z) - centreXZ) <= radius; };
}

VoxelGrid::Shape Shapes::Heart(glm::vec3 centre, float size, float depth) {
    return [=](glm::vec3 c) {
        // The classic heart surface (x² + 9/4 y² + z² - 1)³ - x² z³ - 9/80 y² z³ ≤ 0, scaled.
        const float x = (c.x - centre.x) / size;
        const float y = (c.y - centre.y) / depth;
        const float z = (c.z - centre.z) / size;
        // On the axis x = z = 0 this needs 2.25 y² ≤ 1, so the half thickness is two thirds of
        // depth.
        const float a = x * x + 2.25f * y * y + z * z - 1.0f;
        return a * a * a - x * x * z * z * z - 0.1125f * y * y * z * z * z <= 0.0f;
    };
}

VoxelGrid::Shape Shapes::Any(std::initializer_list<VoxelGrid::Shape> shapes) {
    // The list's backing array dies with the caller's expression, hence the copy. An empty list
    // matches no point.
    std::vector<VoxelGrid::Shape> all(shapes);
    return [all](glm::vec3 c) { return std::any_of(all.begin(), all.end(), [&](const auto& s) { return s(c); }); };
}

bool Shapes::InRing(glm::vec2 p, glm::vec2 centre, float inner, float outer) {
    const float d = glm::length(p - centre);
    return d >= inner && d <= outer;
}

bool Shapes::InEllipse(glm::vec2 p, glm::vec2 centre, glm::vec2 radii) {
    const glm::vec2 d = (p - centre) / radii;
    return glm::dot(d, d) <= 1.0f;
}

bool Shapes::InHeart2D(glm::vec2 p, glm::vec2 centre, float size) {
    const float x = (p.x - centre.x) / size;
    const float z = (p.y - centre.y) / size;
    // The y = 0 slice of Heart, with p.y standing for z.
    const float a = x * x + z * z - 1.0f;
    return a * a * a - x * x * z * z * z <= 0.0f;
}

} // namespace modelgen
