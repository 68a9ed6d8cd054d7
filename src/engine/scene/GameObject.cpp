// Scene objects: creation, copies, edge-triggered activation and destruction with guarded walks.
#include "engine/scene/GameObject.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace engine {

GameObject::GameObject(World& world, std::string name, int scene)
    : world_(world), name_(std::move(name)), scene_(scene) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    World& w = World::Current();
    GameObject* object = w.NewObject(std::move(name), parent ? parent->owner_.scene_ : w.ActiveScene(), parent);
    object->PropagateActivation();
    return object;
}

GameObject* GameObject::CreateTemplate(std::string name, Transform* parent) {
    return World::Current().NewObject(std::move(name), kTemplateScene, parent);
}

GameObject* GameObject::Instantiate(const GameObject& original, Transform* parent) {
    World& w = World::Current();
    const int scene = parent ? parent->owner_.scene_ : w.ActiveScene();
    CloneMap map;
    std::vector<GameObject*> made;
    GameObject* copy = CopyTree(w, original, parent, scene, map, made);
    for (GameObject* o : made)
        for (auto& c : o->components_)
            c->OnCloned(map);
    copy->PropagateActivation();
    return copy;
}

GameObject* GameObject::FromTemplate(GameObject& templ, Transform* parent) {
    templ.MoveToScene(parent ? parent->owner_.scene_ : templ.world_.ActiveScene());
    templ.transform_.SetParent(parent, false);
    templ.PropagateActivation();
    return &templ;
}

GameObject* GameObject::CopyTree(World& w, const GameObject& original, Transform* parent, int scene, CloneMap& map,
                                 std::vector<GameObject*>& made) {
    // Built while still detached from the activation walk: the copy's objects start inactive in
    // the hierarchy and wake together once the whole tree exists.
    GameObject* copy = w.NewObject(original.Name(), scene, parent);
    made.push_back(copy);
    map.Add(original.Id(), copy);
    copy->tag_ = original.tag_;
    copy->SetLayer(original.Layer());
    Transform& t = copy->GetTransform();
    const Transform& o = original.GetTransform();
    t.SetLocalPosition(o.LocalPosition());
    t.SetLocalRotation(o.LocalRotation());
    t.SetLocalScale(o.LocalScale());
    for (const auto& c : original.Components()) {
        std::unique_ptr<Component> cc = c->Clone();
        if (!cc) {
            const Component& kind = *c;
            Log::Warn("Component {} of '{}' cannot be copied; the copy goes without it", typeid(kind).name(),
                      original.Name());
            continue;
        }
        map.Add(c->Id(), cc.get());
        copy->AttachCopy(std::move(cc));
    }
    for (Transform* child : o.Children())
        CopyTree(w, child->GetGameObject(), &t, scene, map, made);
    copy->activeSelf_ = original.ActiveSelf();
    return copy;
}

std::vector<Handle<Component>> GameObject::ComponentHandles() const {
    std::vector<Handle<Component>> out;
    out.reserve(components_.size());
    for (const auto& c : components_)
        out.emplace_back(c.get());
    return out;
}

void GameObject::AttachCopy(std::unique_ptr<Component> component) {
    component->owner_ = this;
    components_.push_back(std::move(component));
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    if (activeInHierarchy_) WakeAndEnable(c);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    PropagateActivation();
}

void GameObject::PropagateActivation() {
    const Transform* parent = transform_.Parent();
    const bool parentActive = parent ? parent->owner_.activeInHierarchy_ : true;
    const bool should = activeSelf_ && parentActive && !IsTemplate() && !destroying_;
    if (should == activeInHierarchy_) return;
    if (should && world_.buildingScene_) return; // the scene wakes as a whole once built
    if (should) {
        Activate();
    } else {
        Deactivate();
    }
}

void GameObject::WakeAndEnable(Component& c) {
    if (c.destroyed_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        world_.RunHook("Awake", c, [&c] { c.Awake(); });
    }
    if (activeInHierarchy_ && c.enabled_ && !c.enableCalled_ && !c.destroyed_) {
        c.enableCalled_ = true;
        world_.RunHook("OnEnable", c, [&c] { c.OnEnable(); });
        world_.QueueStart(c);
        if (c.wantsUpdate_) world_.QueueUpdate(c);
    }
}

void GameObject::MarkActive() {
    activeInHierarchy_ = true;
    for (Transform* t : transform_.Children())
        if (t->owner_.activeSelf_ && !t->owner_.destroying_) t->owner_.MarkActive();
}

void GameObject::WakeTree() {
    // Handles, not pointers: a hook may destroy or add components and objects while we walk.
    std::vector<Handle<Component>> comps = ComponentHandles();
    for (auto& h : comps) {
        if (!activeInHierarchy_) return;
        if (Component* c = h.Get()) WakeAndEnable(*c);
    }
    std::vector<Handle<GameObject>> kids;
    for (Transform* t : transform_.Children())
        kids.emplace_back(&t->owner_);
    for (auto& h : kids) {
        if (!activeInHierarchy_) return;
        GameObject* k = h.Get();
        if (k && k->activeInHierarchy_ && k->transform_.Parent() == &transform_) k->WakeTree();
    }
}

void GameObject::Activate() {
    // The whole subtree is marked active before the first hook runs, so an
    // Awake that looks for another object of the tree finds it even if that one wakes later.
    MarkActive();
    WakeTree();
}

void GameObject::DisableComponent(Component& c) {
    if (!c.enableCalled_) return;
    c.enableCalled_ = false;
    world_.RunHook("OnDisable", c, [&c] { c.OnDisable(); });
}

void GameObject::Deactivate() {
    activeInHierarchy_ = false;
    std::vector<Handle<GameObject>> kids;
    for (Transform* t : transform_.Children())
        kids.emplace_back(&t->owner_);
    for (auto& h : kids) {
        GameObject* k = h.Get();
        if (k && k->activeInHierarchy_ && k->transform_.Parent() == &transform_) k->Deactivate();
    }
    std::vector<Handle<Component>> comps = ComponentHandles();
    for (auto& h : comps) {
        if (activeInHierarchy_) return; // a hook switched us back on: that walk took over
        if (Component* c = h.Get()) {
            world_.routines_.StopAllFor(c->Id());
            DisableComponent(*c);
        }
    }
}

void GameObject::MoveToScene(int scene) {
    scene_ = scene;
    for (Transform* t : transform_.Children())
        t->owner_.MoveToScene(scene);
}

void GameObject::DestroyTree() {
    destroying_ = true; // nothing brings it back now: no activation, no second destroy
    // Children go first, as they disable first.
    std::vector<Handle<GameObject>> kids;
    for (Transform* t : transform_.Children())
        kids.emplace_back(&t->owner_);
    for (auto& h : kids)
        if (GameObject* k = h.Get()) k->DestroyTree();
    std::vector<Handle<Component>> comps = ComponentHandles();
    for (auto& h : comps)
        if (Component* c = h.Get(); c != nullptr && !c->destroyed_) TearDown(*c);
    activeInHierarchy_ = false;
}

void GameObject::TearDown(Component& c) {
    // Its routines and delayed calls end first, so none of them runs inside or after OnDestroy.
    world_.routines_.StopAllFor(c.Id());
    world_.invokes_.CancelAll(c.Id());
    DisableComponent(c);
    c.destroyed_ = true;
    if (c.awoken_) world_.RunHook("OnDestroy", c, [&c] { c.OnDestroy(); });
}

void GameObject::Destroy(GameObject* object) {
    if (object == nullptr || object->destroying_) return;
    World& w = object->world_;
    // Outside a frame and outside any hook nothing is walking the object: it can go at once.
    // From a hook (an Awake that destroys its own object) it must wait, or the walk that called
    // the hook would go on inside freed memory.
    if (w.CanDestroyAtOnce()) {
        DestroyImmediate(object);
        return;
    }
    w.destroyQueue_.emplace_back(object);
}

void GameObject::DestroyImmediate(GameObject* object) {
    if (object == nullptr || object->destroying_) return;
    object->destroying_ = true;
    // Deactivate first so the whole subtree gets its disables before any destroy hook runs.
    if (object->activeInHierarchy_) object->Deactivate();
    object->DestroyTree();
    object->transform_.Detach();
    // The world owns every object of the tree, not only its root: each goes, children first.
    std::vector<GameObject*> tree;
    object->CollectChildrenFirst(tree);
    for (GameObject* o : tree)
        o->world_.Release(o);
}

void GameObject::CollectChildrenFirst(std::vector<GameObject*>& out) {
    // A hook that ran during the teardown may have made children: they are torn down and go too.
    for (Transform* child : transform_.Children()) {
        GameObject& kid = child->owner_;
        if (!kid.destroying_) kid.DestroyTree();
        kid.CollectChildrenFirst(out);
    }
    out.push_back(this);
}

void GameObject::RemoveComponent(Component& c) {
    TearDown(c);
    auto it = std::find_if(components_.begin(), components_.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != components_.end()) components_.erase(it);
}

void GameObject::Destroy(Component* component) {
    if (component == nullptr || component->destroyed_) return;
    World& w = component->owner_->world_;
    if (w.CanDestroyAtOnce()) {
        DestroyImmediate(component);
        return;
    }
    w.componentDestroyQueue_.emplace_back(component);
}

void GameObject::DestroyImmediate(Component* component) {
    if (component == nullptr || component->destroyed_) return;
    component->owner_->RemoveComponent(*component);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (object == nullptr || object->IsTemplate()) return;
    GameObject* root = object;
    while (root->transform_.Parent())
        root = &root->transform_.Parent()->owner_;
    root->MoveToScene(kPersistentScene);
}

GameObject* GameObject::Find(const std::string& name) { return World::Current().Find(name); }

} // namespace engine
