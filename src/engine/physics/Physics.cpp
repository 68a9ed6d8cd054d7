// Physics queries routed to the current world's physics.
#include "engine/physics/Physics.h"

#include "engine/scene/World.h"

namespace engine {

bool Physics::Raycast(const Ray& worldRay, float maxDistance, int layerMask, RaycastHit& hit) {
    return Current().Raycast(worldRay, maxDistance, layerMask, hit);
}

PhysicsWorld& Physics::Current() { return World::Current().GetSystem<PhysicsWorld>(); }

} // namespace engine
