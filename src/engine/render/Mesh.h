// A mesh as the renderer sees it: a named shape kind with its bounding radius (marbles are spheres).
#pragma once

#include <memory>
#include <string>

namespace engine {

enum class MeshShape { Sphere, Quad };

struct Mesh {
    std::string name;
    MeshShape shape = MeshShape::Sphere;
    float radius = 0.5f; // in the mesh's own units, before the object's scale
};

using MeshRef = std::shared_ptr<const Mesh>;

} // namespace engine
