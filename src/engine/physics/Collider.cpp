// Colliders join the running world's physics while they are enabled on an active object.
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"

namespace engine {

void Collider::OnEnable() { World::Current().GetSystem<PhysicsWorld>().Add(*this); }

void Collider::OnDisable() {
    // The world it joined, not the current one: a test may have made a newer world meanwhile.
    if (slot_.world != nullptr) slot_.world->Remove(*this);
}

} // namespace engine

namespace engine {

void Collider::OnTransformParentChanged() {
    // Groups are per parent: move to the new parent's group at once.
    if (slot_.world == nullptr) return;
    PhysicsWorld* world = slot_.world;
    world->Remove(*this);
    world->Add(*this);
}

} // namespace engine
