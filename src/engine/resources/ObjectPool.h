// Spawns copies of templates and takes them back for reuse, so warm spawns build nothing.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WorldService.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class World;

// Contract:
// - Spawn gives an active copy of the template under the parent (a root of the active scene
//   without one) with the template root's local position, rotation and scale; the world position
//   is not kept. A copy of the same template returned earlier is reused when there is one: it is
//   moved under the parent, its root's local transform is reset to the template's and it is
//   activated, so it gets OnEnable again but neither Awake nor Start. Anything else the game
//   changed on it (names, children's transforms, objects it added below) stays as it was left.
// - Return deactivates the copy (OnDisable), parks it under the pool's hidden root, which is
//   inactive and survives scene loads, and gives the copy's objects and components new ids, so
//   every handle taken to them during that life stops resolving, and with it the delayed calls
//   they had scheduled. Copies spawned from the pool that sit inside the returned one go back to
//   their own templates first. References between the copy's own objects and components move
//   to the new ids: each component's OnCloned runs again with a map from the old ids to the same
//   objects, which is why OnCloned must do nothing but remap.
// - Returning an object the pool did not spawn, or one already returned, logs a warning and
//   changes nothing. A copy whose template is gone by the time it comes back is destroyed
//   instead of parked: nothing could spawn it again.
// - DropCopiesOf destroys the idle copies of a template (one that is about to go, say); copies
//   of it still out are not touched.
// Each World has its own pool.
class ObjectPool : public WorldService {
public:
    explicit ObjectPool(World&) {}

    // The current World's pool.
    static ObjectPool& Instance();

    GameObject* Spawn(const GameObject& templ, Transform* parent = nullptr);
    // Spawns the template itself instead of a copy of it, for a template its owner lets go of (a
    // model too large to keep twice): its ids are reissued first, so handles to the template go
    // stale while references inside it follow, then it joins the scene under the parent, active,
    // as a copy would. Returned, it is destroyed: there is no template to spawn it from again.
    GameObject* SpawnTaking(GameObject& templ, Transform* parent = nullptr);
    void Return(GameObject* object);
    void DropCopiesOf(const GameObject& templ);

private:
    using Key = std::uint64_t;
    struct Spawned {
        Handle<GameObject> copy;
        Handle<GameObject> templ;
    };

    static Key KeyOf(const Object& object);
    GameObject* TakeIdle(Key templ);
    static void Reuse(GameObject& copy, const GameObject& templ, Transform* parent);
    void ReturnNestedCopies(GameObject& object);
    void CollectNestedCopies(GameObject& object, std::vector<Handle<GameObject>>& out) const;
    static void Reissue(GameObject& object);
    GameObject& Root();
    void ForgetDestroyedCopies();

    Handle<GameObject> root_;
    std::unordered_map<Key, std::vector<Handle<GameObject>>> idle_; // by template
    std::unordered_map<Key, Spawned> spawned_;                      // by copy, while out of the pool
    std::size_t sweepAt_ = kFirstSweep;
    static constexpr std::size_t kFirstSweep = 64;
};

} // namespace engine
