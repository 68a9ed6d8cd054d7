// Colliders: what ray casts and trigger contacts see. Marbles are spheres in their parent's space.
#pragma once

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

// A collider's shape is the sphere bounding its mesh (or its own radius when it has no mesh),
// centred on its object and scaled by the object's largest scale axis. Trigger colliders report
// contacts instead of blocking.
class Collider : public Cloneable<Collider> {
public:
    MeshRef sharedMesh;
    float radius = 0.5f; // used when there is no mesh
    bool convex = false;
    bool isTrigger = false;

    float LocalRadius() const { return sharedMesh ? sharedMesh->radius : radius; }
};

} // namespace engine
