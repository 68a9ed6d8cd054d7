// The static entry point for physics queries, as game code of the original engine calls them.
#pragma once

#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Physics {
public:
    // Every layer, for casts that should not filter.
    static constexpr int AllLayers = ~0;

    // Physics of the current world: see PhysicsWorld::Raycast.
    static bool Raycast(const Ray& worldRay, float maxDistance, int layerMask, RaycastHit& hit);
};

} // namespace engine
