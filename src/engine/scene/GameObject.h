// A scene object: name, tag, layer, activation, a transform and its components.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Tags.h"
#include "engine/scene/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class World;

// Scene membership: a build index, or one of these.
inline constexpr int kPersistentScene = -1; // survives scene loads
inline constexpr int kTemplateScene = -2;   // templates loaded as resources: never awake, never updated

class GameObject : public Object {
public:
    // A new active object: under the parent, or a root of the active scene.
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // A new template object: kept outside every scene, copied by Instantiate.
    static GameObject* CreateTemplate(std::string name, Transform* parent = nullptr);
    // A copy of the original and its subtree under the parent. The copy keeps the original's
    // local position, rotation and scale, not its world ones. Copies wake once fully built.
    static GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    // Makes a template tree itself a scene object under the parent (a root of the active scene
    // without one), as if instantiated from it: it wakes at once when active. For a template no
    // one will copy again; whoever cached it must have let it go.
    static GameObject* FromTemplate(GameObject& templ, Transform* parent = nullptr);
    // Destroyed at the end of the frame (deactivated and destroyed together with its subtree);
    // outside a frame at once, unless a lifecycle hook is running: then at the end of the next frame.
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);
    // Destroyed now. Do not call on an object whose own hook is running: use Destroy for that.
    static void DestroyImmediate(GameObject* object);
    static void DestroyImmediate(Component* component);
    // The root of this object survives scene loads.
    static void DontDestroyOnLoad(GameObject* object);
    // The first object with that name that is active in the hierarchy, or nullptr.
    static GameObject* Find(const std::string& name);

    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return *tag_; }
    void SetTag(std::string tag) { tag_ = Tags::Intern(std::move(tag)); }
    bool CompareTag(const std::string& tag) const { return *tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsTemplate() const { return scene_ == kTemplateScene; }
    bool IsDestroying() const { return destroying_; }
    int Scene() const { return scene_; }

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        raw->wantsUpdate_ = !std::is_same_v<decltype(&T::Update), decltype(&Component::Update)> ||
                            !std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>;
        Attach(std::move(component));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroyed_) out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive objects only when asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !IsTemplate()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.Children())
            if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !IsTemplate()) return;
        for (T* t : GetComponents<T>())
            out.push_back(t);
        for (Transform* child : transform_.Children())
            child->GetGameObject().GetComponentsInChildren<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class World;
    friend class Transform;
    friend class Component;
    GameObject(World& world, std::string name, int scene);

    void Attach(std::unique_ptr<Component> component);
    void AttachCopy(std::unique_ptr<Component> component);
    std::vector<Handle<Component>> ComponentHandles() const;
    static GameObject* CopyTree(World& w, const GameObject& original, Transform* parent, int scene, CloneMap& map,
                                std::vector<GameObject*>& made);
    void PropagateActivation();
    void Activate();
    void MarkActive();
    void WakeTree();
    void Deactivate();
    void WakeAndEnable(Component& c);
    void DisableComponent(Component& c);
    void DestroyTree();
    void CollectChildrenFirst(std::vector<GameObject*>& out);
    // The end of one component, whether it goes alone or with its object: routines and delayed
    // calls stopped, OnDisable if enabled, OnDestroy if it woke.
    void TearDown(Component& c);
    void RemoveComponent(Component& c);
    void MoveToScene(int scene);

    World& world_;
    std::string name_;
    const std::string* tag_ = Tags::Untagged();
    int layer_ = 0;
    int scene_;
    std::uint32_t worldSlot_ = 0; // packed with the flags: every marble is one of these
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

} // namespace engine
