// The object pool: idle copies per template under one hidden persistent root.
#include "engine/resources/ObjectPool.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace engine {

namespace {
void CollectTree(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (Transform* child : object.GetTransform().Children())
        CollectTree(child->GetGameObject(), out);
}
} // namespace

ObjectPool& ObjectPool::Instance() { return World::Current().GetService<ObjectPool>(); }

ObjectPool::Key ObjectPool::KeyOf(const Object& object) { return object.Id().Key(); }

GameObject* ObjectPool::Spawn(const GameObject& templ, Transform* parent) {
    const Key templKey = KeyOf(templ);
    GameObject* copy = TakeIdle(templKey);
    if (copy != nullptr) {
        Reuse(*copy, templ, parent);
    } else {
        copy = GameObject::Instantiate(templ, parent);
        copy->SetActive(true);
    }
    ForgetDestroyedCopies();
    spawned_.insert_or_assign(KeyOf(*copy), Spawned{copy, &templ});
    return copy;
}

GameObject* ObjectPool::SpawnTaking(GameObject& templ, Transform* parent) {
    Reissue(templ);
    GameObject* copy = GameObject::FromTemplate(templ, parent);
    copy->SetActive(true);
    ForgetDestroyedCopies();
    spawned_.insert_or_assign(KeyOf(*copy), Spawned{copy, {}});
    return copy;
}

GameObject* ObjectPool::TakeIdle(Key templ) {
    auto it = idle_.find(templ);
    if (it == idle_.end()) return nullptr;
    auto& idle = it->second;
    while (!idle.empty()) {
        // Gone only if something destroyed the pool's root (a quit) or the copy itself.
        GameObject* copy = idle.back().Get();
        idle.pop_back();
        if (copy != nullptr) return copy;
    }
    return nullptr;
}

void ObjectPool::Reuse(GameObject& copy, const GameObject& templ, Transform* parent) {
    // Placed while still inactive, so OnEnable sees the copy where it will be.
    Transform& t = copy.GetTransform();
    const Transform& original = templ.GetTransform();
    t.SetParent(parent, false);
    t.SetLocalPosition(original.LocalPosition());
    t.SetLocalRotation(original.LocalRotation());
    t.SetLocalScale(original.LocalScale());
    copy.SetActive(true);
}

void ObjectPool::Return(GameObject* object) {
    auto it = object ? spawned_.find(KeyOf(*object)) : spawned_.end();
    if (it == spawned_.end()) {
        Log::Warn("ObjectPool.Return: '{}' was not spawned by the pool or is already back; ignored",
                  object ? object->Name() : std::string("null"));
        return;
    }
    const Handle<GameObject> templ = it->second.templ;
    spawned_.erase(it);
    ReturnNestedCopies(*object);
    if (!templ) {
        GameObject::Destroy(object);
        return;
    }
    object->SetActive(false);
    object->GetTransform().SetParent(&Root().GetTransform(), false);
    Reissue(*object);
    idle_[templ.Id().Key()].emplace_back(object);
}

void ObjectPool::DropCopiesOf(const GameObject& templ) {
    auto it = idle_.find(KeyOf(templ));
    if (it == idle_.end()) return;
    const std::vector<Handle<GameObject>> idle = std::move(it->second);
    idle_.erase(it);
    for (const Handle<GameObject>& copy : idle)
        if (GameObject* parked = copy.Get()) GameObject::Destroy(parked);
}

void ObjectPool::ReturnNestedCopies(GameObject& object) {
    // A copy parked inside another would come back out with it, aliased, on the next spawn.
    std::vector<Handle<GameObject>> nested;
    for (Transform* child : object.GetTransform().Children())
        CollectNestedCopies(child->GetGameObject(), nested);
    for (auto& h : nested)
        Return(h.Get());
}

void ObjectPool::CollectNestedCopies(GameObject& object, std::vector<Handle<GameObject>>& out) const {
    if (spawned_.contains(KeyOf(object))) {
        out.emplace_back(&object); // its own return takes care of what is inside it
        return;
    }
    for (Transform* child : object.GetTransform().Children())
        CollectNestedCopies(child->GetGameObject(), out);
}

void ObjectPool::Reissue(GameObject& object) {
    std::vector<GameObject*> tree;
    CollectTree(object, tree);
    CloneMap renamed;
    std::size_t ids = 0;
    for (const GameObject* o : tree)
        ids += 1 + o->Components().size();
    renamed.Reserve(ids);
    for (GameObject* o : tree) {
        renamed.Add(o->Id(), o);
        o->ReissueId();
        for (const auto& c : o->Components()) {
            renamed.Add(c->Id(), c.get());
            c->ReissueId();
        }
    }
    for (GameObject* o : tree)
        for (const auto& c : o->Components())
            c->OnCloned(renamed);
}

GameObject& ObjectPool::Root() {
    if (GameObject* root = root_.Get()) return *root;
    GameObject* root = GameObject::Create("ObjectPool");
    root->SetActive(false);
    GameObject::DontDestroyOnLoad(root);
    root_ = root;
    return *root;
}

void ObjectPool::ForgetDestroyedCopies() {
    // Copies destroyed while out (with their scene, say) are never returned: sweep their entries
    // whenever the table has doubled, which keeps the cost per spawn constant.
    if (spawned_.size() < sweepAt_) return;
    std::erase_if(spawned_, [](const auto& entry) { return !entry.second.copy; });
    sweepAt_ = std::max(kFirstSweep, spawned_.size() * 2);
}

} // namespace engine
