// A unit sphere as an icosahedron split once: 42 vertices, 80 triangles.
#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace platform {

struct SphereMesh {
    std::vector<glm::vec3> vertices;    // on the unit sphere, so each is its own normal
    std::vector<std::uint16_t> indices; // triangles, counter-clockwise seen from outside

    static SphereMesh Icosphere(int subdivisions);
};

} // namespace platform
