// The static entry point for physics queries: Physics::Raycast against the current world.
#pragma once

#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Physics {
public:
    // Every layer, for casts that should not filter.
    static constexpr int AllLayers = ~0;

    // Physics of the current world: see PhysicsWorld::Raycast.
    static bool Raycast(const Ray& worldRay, float maxDistance, int layerMask, RaycastHit& hit);
    // The current world's physics, to hold its placements steady over a run of casts.
    static PhysicsWorld& Current();
};

} // namespace engine
