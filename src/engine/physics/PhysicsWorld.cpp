// Collider groups in their parents' spaces, ray casts through them and trigger contacts.
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereBvh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <typeinfo>

namespace engine {

// The colliders sharing one parent and layer, indexed in the parent's local space.
struct ColliderGroup {
    std::pair<std::uint64_t, int> key;
    Handle<GameObject> parent; // empty for root-level colliders
    std::vector<Collider*> members;
    std::vector<Collider*> triggers; // members with isTrigger, as of the last build
    SphereBvh bvh;
    float maxRadius = 0.0f; // largest indexed radius, for the contact slack
    int childCount = 0;     // the parent's, when membership was last checked
    std::size_t slot = 0;   // position in the world's group list
    bool dirty = true;
    glm::mat4 toLocal{1.0f};      // world to the group's space, as of steadyHold
    std::uint64_t steadyHold = 0; // the steady hold toLocal was worked out in (0: none)
};

struct PhysicsWorld::Nearest {
    const ColliderGroup* group = nullptr;
    SphereHit hit;
};

namespace {

// Float rounding through two transforms must not make touching marbles miss each other.
constexpr float kContactSlack = 1e-3f;

bool Before(ObjectId x, ObjectId y) { return x.Key() < y.Key(); }

bool InMask(int layerMask, int layer) {
    if (layer < 0 || layer > 31) return false;
    return ((static_cast<std::uint32_t>(layerMask) >> layer) & 1u) != 0;
}

float MaxAxis(glm::vec3 scale) {
    const glm::vec3 a = glm::abs(scale);
    return std::max({a.x, a.y, a.z});
}

// The smallest stretch a matrix applies along its local axes: a world sphere of radius r fits in
// a local sphere of radius r / MinAxis.
float MinAxis(const glm::mat4& m) {
    return std::min({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

} // namespace

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {}

PhysicsWorld::~PhysicsWorld() {
    for (auto& group : groups_)
        for (Collider* c : group->members)
            c->slot_.Clear();
}

// ---- membership ----

void PhysicsWorld::Add(Collider& collider) {
    if (collider.slot_.world != nullptr) return;
    ColliderGroup& group = GroupFor(KeyOf(collider), collider);
    collider.slot_.world = this;
    collider.slot_.group = &group;
    collider.slot_.index = static_cast<std::uint32_t>(group.members.size());
    group.members.push_back(&collider);
    group.dirty = true;
}

void PhysicsWorld::Remove(Collider& collider) {
    ColliderGroup* group = collider.slot_.group;
    if (collider.slot_.world != this || group == nullptr) return;
    const std::uint32_t index = collider.slot_.index;
    Collider* last = group->members.back();
    group->members[index] = last;
    last->slot_.index = index;
    group->members.pop_back();
    group->dirty = true;
    collider.slot_.Clear();
    if (group->members.empty()) DropGroup(*group);
}

PhysicsWorld::GroupKey PhysicsWorld::KeyOf(const Collider& collider) {
    const Transform* parent = collider.GetTransform().Parent();
    const std::uint64_t parentKey = parent != nullptr ? parent->GetGameObject().Id().Key() : 0;
    return {parentKey, collider.GetGameObject().Layer()};
}

ColliderGroup& PhysicsWorld::GroupFor(const GroupKey& key, const Collider& collider) {
    if (auto it = byKey_.find(key); it != byKey_.end()) return *it->second;
    auto group = std::make_unique<ColliderGroup>();
    group->key = key;
    if (const Transform* parent = collider.GetTransform().Parent()) group->parent = &parent->GetGameObject();
    group->slot = groups_.size();
    group->childCount = ChildCountOf(*group);
    ColliderGroup& ref = *group;
    groups_.push_back(std::move(group));
    byKey_.emplace(key, &ref);
    return ref;
}

void PhysicsWorld::DropGroup(ColliderGroup& group) {
    byKey_.erase(group.key);
    const std::size_t slot = group.slot;
    std::swap(groups_[slot], groups_.back());
    groups_[slot]->slot = slot;
    groups_.pop_back();
}

int PhysicsWorld::ChildCountOf(const ColliderGroup& group) const {
    if (group.key.first == 0) return static_cast<int>(world_.Roots().size());
    const GameObject* parent = group.parent.Get();
    return parent != nullptr ? parent->GetTransform().ChildCount() : -1;
}

glm::mat4 PhysicsWorld::GroupToWorld(const ColliderGroup& group) {
    const GameObject* parent = group.parent.Get();
    return parent != nullptr ? parent->GetTransform().LocalToWorldMatrix() : glm::mat4(1.0f);
}

const glm::mat4& PhysicsWorld::WorldToGroup(ColliderGroup& group) {
    if (steadyDepth_ == 0 || group.steadyHold != steadyHold_) {
        group.toLocal = glm::inverse(GroupToWorld(group));
        group.steadyHold = steadyDepth_ > 0 ? steadyHold_ : 0;
    }
    return group.toLocal;
}

PhysicsWorld::SteadyCasts::SteadyCasts(PhysicsWorld& physics) : physics_(physics) {
    if (physics_.steadyDepth_++ == 0) ++physics_.steadyHold_;
}

PhysicsWorld::SteadyCasts::~SteadyCasts() { --physics_.steadyDepth_; }

// Regroups colliders that left their group's parent or layer, then re-indexes changed groups.
void PhysicsWorld::Refresh() {
    std::vector<Collider*> strays;
    for (auto& group : groups_)
        CollectStrays(*group, strays);
    for (Collider* c : strays) {
        Remove(*c);
        Add(*c);
    }
    for (auto& group : groups_)
        if (group->dirty) Rebuild(*group);
}

void PhysicsWorld::CollectStrays(ColliderGroup& group, std::vector<Collider*>& strays) const {
    // A collider re-parented away changes its old parent's child count; a gone parent (-1)
    // always differs. Checking the members is only worth it then, or when the group is about to
    // be re-indexed anyway (it may have changed while a member was joining).
    const int count = ChildCountOf(group);
    if (!group.dirty && count == group.childCount && count >= 0) return;
    group.childCount = count;
    for (Collider* c : group.members)
        if (KeyOf(*c) != group.key) strays.push_back(c);
}

void PhysicsWorld::Rebuild(ColliderGroup& group) {
    std::vector<glm::vec3> centers;
    std::vector<float> radii;
    centers.reserve(group.members.size());
    radii.reserve(group.members.size());
    group.triggers.clear();
    for (Collider* c : group.members) {
        const Transform& t = c->GetTransform();
        centers.push_back(t.LocalPosition());
        radii.push_back(c->LocalRadius() * MaxAxis(t.LocalScale()));
        if (c->isTrigger) group.triggers.push_back(c);
    }
    group.bvh.Build(centers, radii);
    group.maxRadius = radii.empty() ? 0.0f : *std::max_element(radii.begin(), radii.end());
    group.dirty = false;
}

// ---- ray casts ----

bool PhysicsWorld::Raycast(const Ray& worldRay, float maxDistance, int layerMask, RaycastHit& hit) {
    if (!(maxDistance >= 0.0f)) return false;
    Refresh();
    for (;;) {
        const Nearest nearest = CastGroups(worldRay, maxDistance, layerMask);
        if (nearest.group == nullptr) return false;
        Collider& collider = *nearest.group->members[static_cast<std::size_t>(nearest.hit.index)];
        if (KeyOf(collider) == nearest.group->key) {
            hit = {&collider, &collider.GetGameObject(), nearest.hit.point, nearest.hit.distance};
            return true;
        }
        // Hit where it used to be: it moved to another parent or layer unnoticed. Regroup, recast.
        Remove(collider);
        Add(collider);
        Refresh();
    }
}

PhysicsWorld::Nearest PhysicsWorld::CastGroups(const Ray& worldRay, float maxDistance, int layerMask) {
    Nearest best;
    float cutoff = maxDistance;
    for (const auto& group : groups_) {
        if (!InMask(layerMask, group->key.second)) continue;
        const auto hit = group->bvh.RayCastFromWorld(worldRay, cutoff, WorldToGroup(*group));
        if (hit && (best.group == nullptr || hit->distance < best.hit.distance)) {
            best = {group.get(), *hit};
            cutoff = hit->distance;
        }
    }
    return best;
}

// ---- trigger contacts ----

void PhysicsWorld::Step(FramePhase phase) {
    if (phase != FramePhase::BeforeUpdate) return;
    Refresh();
    for (const Contact& contact : GatherContacts())
        Report(contact);
}

// The contacts that began since the last step; remembers the current ones.
std::vector<PhysicsWorld::Contact> PhysicsWorld::GatherContacts() {
    // Each group's placement once per step, not once per trigger.
    frames_.clear();
    for (const auto& group : groups_) {
        const glm::mat4 toWorld = GroupToWorld(*group);
        frames_.push_back({glm::inverse(toWorld), MinAxis(toWorld)});
    }
    std::vector<Contact> now;
    for (const auto& group : groups_)
        for (const Collider* trigger : group->triggers)
            FindContacts(*trigger, now);
    const auto less = [](const Contact& x, const Contact& y) {
        return Before(x.a, y.a) || (x.a == y.a && Before(x.b, y.b));
    };
    const auto same = [](const Contact& x, const Contact& y) { return x.a == y.a && x.b == y.b; };
    std::sort(now.begin(), now.end(), less);
    now.erase(std::unique(now.begin(), now.end(), same), now.end());
    std::vector<Contact> begun;
    std::set_difference(now.begin(), now.end(), contacts_.begin(), contacts_.end(), std::back_inserter(begun), less);
    contacts_ = std::move(now);
    return begun;
}

void PhysicsWorld::FindContacts(const Collider& trigger, std::vector<Contact>& out) {
    const Sphere sphere = WorldSphere(trigger);
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        const ColliderGroup* group = groups_[g].get();
        const GroupFrame& frame = frames_[g];
        if (!(frame.stretch > 0.0f) || !std::isfinite(frame.stretch)) continue;
        const glm::vec3 local = glm::vec3(frame.toLocal * glm::vec4(sphere.center, 1.0f));
        float reach = sphere.radius / frame.stretch;
        reach += 2.0f * kContactSlack * (reach + group->maxRadius);
        group->bvh.Overlap(local, reach, overlapScratch_);
        for (int index : overlapScratch_) {
            const Collider& other = *group->members[static_cast<std::size_t>(index)];
            if (&other.GetGameObject() == &trigger.GetGameObject()) continue;
            const Sphere o = WorldSphere(other);
            const float limit = (sphere.radius + o.radius) * (1.0f + kContactSlack);
            const glm::vec3 gap = o.center - sphere.center;
            if (glm::dot(gap, gap) <= limit * limit) out.push_back(MakeContact(trigger, other));
        }
    }
}

PhysicsWorld::Sphere PhysicsWorld::WorldSphere(const Collider& collider) {
    const Transform& t = collider.GetTransform();
    return {t.Position(), collider.LocalRadius() * MaxAxis(t.LossyScale())};
}

PhysicsWorld::Contact PhysicsWorld::MakeContact(const Collider& x, const Collider& y) {
    return Before(x.Id(), y.Id()) ? Contact{x.Id(), y.Id()} : Contact{y.Id(), x.Id()};
}

void PhysicsWorld::Report(const Contact& contact) {
    auto* a = dynamic_cast<Collider*>(ObjectTable::Resolve(contact.a));
    auto* b = dynamic_cast<Collider*>(ObjectTable::Resolve(contact.b));
    if (a == nullptr || b == nullptr) return; // an earlier callback destroyed one of them
    // The trigger's side first, as a pair of two triggers has no better order.
    const bool aFirst = a->isTrigger || !b->isTrigger;
    const Handle<GameObject> first(aFirst ? &a->GetGameObject() : &b->GetGameObject());
    const Handle<GameObject> second(aFirst ? &b->GetGameObject() : &a->GetGameObject());
    Notify(first, second);
    Notify(second, first);
}

void PhysicsWorld::Notify(const Handle<GameObject>& self, const Handle<GameObject>& other) {
    const GameObject* object = self.Get();
    if (object == nullptr) return;
    std::vector<Handle<Component>> components;
    for (const auto& c : object->Components())
        components.emplace_back(c.get());
    for (const auto& h : components) {
        Component* component = h.Get();
        GameObject* with = other.Get();
        if (with == nullptr) return;
        if (component == nullptr || !component->IsActiveAndEnabled()) continue;
        try {
            component->OnTriggerEnter(*with);
        } catch (const std::exception& e) {
            Log::Error("OnTriggerEnter of {} on '{}' failed: {}", typeid(*component).name(),
                       component->GetGameObject().Name(), e.what());
        }
    }
}

} // namespace engine
