// Solid shapes as point tests, for VoxelGrid::Fill and friends.
#pragma once

#include "VoxelGrid.h"

#include <glm/vec2.hpp>

#include <initializer_list>

namespace modelgen {

class Shapes {
public:
    static VoxelGrid::Shape Ellipsoid(glm::vec3 centre, glm::vec3 radii);
    static VoxelGrid::Shape Sphere(glm::vec3 centre, float radius) { return Ellipsoid(centre, glm::vec3(radius)); }
    // Half-open box [lo, hi) in cell-corner units, so Block({0,0,0},{2,2,2}) is eight cells.
    static VoxelGrid::Shape Block(glm::vec3 lo, glm::vec3 hi);
    // A rod from a to b whose radius goes linearly from ra to rb (a cone when they differ).
    static VoxelGrid::Shape Rod(glm::vec3 a, glm::vec3 b, float ra, float rb);
    static VoxelGrid::Shape Capsule(glm::vec3 a, glm::vec3 b, float radius) { return Rod(a, b, radius, radius); }
    // A disc facing the viewer (axis along y) from y0 to y1.
    static VoxelGrid::Shape DiscY(glm::vec2 centreXZ, float radius, float y0, float y1);
    // A puffy heart, lobes up, point down; `size` is its half width.
    static VoxelGrid::Shape Heart(glm::vec3 centre, float size, float depth);
    static VoxelGrid::Shape Any(std::initializer_list<VoxelGrid::Shape> shapes);

    // 2D helpers for decals in front-view coordinates.
    static bool InRing(glm::vec2 p, glm::vec2 centre, float inner, float outer);
    static bool InEllipse(glm::vec2 p, glm::vec2 centre, glm::vec2 radii);
    static bool InHeart2D(glm::vec2 p, glm::vec2 centre, float size);
};

} // namespace modelgen
