// The world's physics: nearest-hit ray casts and trigger contacts against the enabled colliders.
#pragma once

#include "engine/core/Handle.h"
#include "engine/physics/Ray.h"
#include "engine/scene/FrameSystem.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Collider;
class GameObject;
class World;
struct ColliderGroup;

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    glm::vec3 point{0.0f}; // where the ray enters the collider (the origin when it starts inside)
    float distance = 0.0f; // world units along the ray
};

// Colliders are indexed in groups: one per (parent transform, layer), each a sphere hierarchy in
// the parent's local space (centre = the collider object's local position, radius = its local
// radius times the object's largest local scale axis). A cast brings the ray into each group's
// space, so a model that moves or turns is never re-indexed; it costs groups x log(colliders).
// Root-level colliders form the world-space group of their layer.
//
// What is tracked, and when:
// - Enabling, disabling, destroying or deactivating a collider changes its group's membership;
//   the group is re-indexed lazily, at the next cast or physics step.
// - A collider object moved to another parent or layer while enabled is regrouped at the next
//   cast or step when its old parent's child count changed, and in any case before it could be
//   reported as a hit under its old group. Pooled copies are placed while inactive, so they join
//   in the right place anyway.
// - Moving a collider within its parent is not tracked: it keeps its indexed position until its
//   group is re-indexed. Marbles only ever shake in place (by 0.0005 units), which casts ignore.
//
// Trigger contacts (reported before Update, so the frame's updates see them): at
// FramePhase::BeforeUpdate every trigger collider (isTrigger) is checked against the colliders
// of every group. A contact that begins calls OnTriggerEnter(other) on every active and enabled
// component of both objects, the trigger's object first; a contact that lasts is not reported
// again; once it ends (the spheres part, or either collider is switched off) it can begin again.
// Touching counts as a contact, within a thousandth of the radii. Colliders of the same object
// never touch each other. Callbacks run after all contacts are gathered, so they may change
// the scene freely.
//
// Registered colliders are kept as raw pointers: they are only in an index between their
// OnEnable and OnDisable, which the scene guarantees to pair before a component goes.
class PhysicsWorld : public FrameSystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Nearest collider on a layer of layerMask (bit 1 << layer) hit within maxDistance of the
    // origin; a hit exactly at maxDistance counts. A zero direction or a negative or NaN
    // distance hits nothing. Equal distances go to the group indexed first.
    bool Raycast(const Ray& worldRay, float maxDistance, int layerMask, RaycastHit& hit);

    // While one is held, nothing that carries colliders may move: every group's placement is then
    // worked out once for all the casts made meanwhile (a label check casting a ray per marble)
    // instead of once per cast through each parent chain. Holds nest; membership changes (a
    // collider enabled or regrouped meanwhile) are still seen.
    class SteadyCasts {
    public:
        explicit SteadyCasts(PhysicsWorld& physics);
        ~SteadyCasts();
        SteadyCasts(const SteadyCasts&) = delete;
        SteadyCasts& operator=(const SteadyCasts&) = delete;

    private:
        PhysicsWorld& physics_;
    };

    void Step(FramePhase phase) override;

private:
    friend class Collider;
    using GroupKey = std::pair<std::uint64_t, int>; // parent's id (0: no parent), layer

    struct Nearest;
    struct Sphere {
        glm::vec3 center;
        float radius;
    };
    struct GroupFrame {
        glm::mat4 toLocal; // world to the group's space
        float stretch;     // the group's smallest scale axis in the world
    };
    struct Contact {
        ObjectId a; // the lower id of the pair's two colliders
        ObjectId b;
    };

    void Add(Collider& collider);
    void Remove(Collider& collider);

    static GroupKey KeyOf(const Collider& collider);
    ColliderGroup& GroupFor(const GroupKey& key, const Collider& collider);
    void DropGroup(ColliderGroup& group);
    int ChildCountOf(const ColliderGroup& group) const;
    static glm::mat4 GroupToWorld(const ColliderGroup& group);
    const glm::mat4& WorldToGroup(ColliderGroup& group);
    void Refresh();
    void CollectStrays(ColliderGroup& group, std::vector<Collider*>& strays) const;
    void Rebuild(ColliderGroup& group);
    Nearest CastGroups(const Ray& worldRay, float maxDistance, int layerMask);

    std::vector<Contact> GatherContacts();
    void FindContacts(const Collider& trigger, std::vector<Contact>& out);
    static Sphere WorldSphere(const Collider& collider);
    static Contact MakeContact(const Collider& x, const Collider& y);
    static void Report(const Contact& contact);
    static void Notify(const Handle<GameObject>& self, const Handle<GameObject>& other);

    World& world_;
    std::vector<std::unique_ptr<ColliderGroup>> groups_;
    std::map<GroupKey, ColliderGroup*> byKey_;
    std::vector<Contact> contacts_;  // the contacts of the last step, sorted
    std::vector<GroupFrame> frames_; // by group, for the step under way
    std::vector<int> overlapScratch_;
    int steadyDepth_ = 0;
    std::uint64_t steadyHold_ = 0; // counts the outermost holds taken
};

} // namespace engine
