// GLSL sources of the marble techniques (points, quads, meshes), sharing one glossy lighting model.
#pragma once

#include <string>

namespace platform {

// Both work in camera space as the engine defines it (x right, y up, +z forward, eye at the
// origin): ProjectionMatrix takes it to clip space, flip included.
struct MarbleShaders {
    static std::string QuadVertex();
    static std::string QuadFragment();
    static std::string PointVertex();
    static std::string PointFragment();
    static std::string MeshVertex();
    static std::string MeshFragment();
};

} // namespace platform
