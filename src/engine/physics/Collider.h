// Colliders: what ray casts and trigger contacts see. Marbles are spheres in their parent's space.
#pragma once

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace engine {

class PhysicsWorld;
struct ColliderGroup;

// Where the physics world keeps an enabled collider. A copy of a collider is a new collider that
// is not indexed anywhere yet, so copying leaves the copy's entry empty.
struct ColliderSlot {
    PhysicsWorld* world = nullptr;
    ColliderGroup* group = nullptr;
    std::uint32_t index = 0;

    ColliderSlot() = default;
    ColliderSlot(const ColliderSlot&) {}
    ColliderSlot& operator=(const ColliderSlot&) = delete;
    void Clear() {
        world = nullptr;
        group = nullptr;
        index = 0;
    }
};

// A collider's shape is the sphere bounding its mesh (or its own radius when it has no mesh),
// centred on its object and scaled by the object's largest scale axis. Trigger colliders report
// contacts instead of blocking.
//
// An enabled collider on an active object joins the world's physics by itself (OnEnable) and
// leaves it on OnDisable: game code never registers colliders. Its shape and isTrigger are read
// when its group is next indexed, which happens lazily after it joins, so setting them right
// after AddComponent takes effect. Changing them later needs the collider switched off and on.
class Collider : public Cloneable<Collider> {
public:
    MeshRef sharedMesh;
    float radius = 0.5f; // used when there is no mesh
    bool convex = false;
    bool isTrigger = false;

    float LocalRadius() const { return sharedMesh ? sharedMesh->radius : radius; }

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

private:
    friend class PhysicsWorld;
    ColliderSlot slot_;
};

} // namespace engine
