// Base of every behaviour attached to a scene object, with its lifecycle hooks.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/CloneMap.h"

#include <functional>
#include <memory>
#include <unordered_map>

namespace engine {

class GameObject;
class Transform;

// Lifecycle contract (the engine calls the hooks; game code never calls them itself):
// - Awake: once, the first time the owner is active in the hierarchy (a component added to an
//   inactive object waits until the object is activated). Runs even when the component is disabled.
// - OnEnable: after Awake, and at every activation of the owner or enabling of the component.
// - Start: once, on the first frame after the component was first enabled, before its first Update.
// - Update / LateUpdate: every frame while active and enabled; components created or enabled during
//   a frame's updates are first updated on the next frame.
// - OnDisable: at every deactivation or disabling, and before OnDestroy of an enabled component.
// - OnDestroy: when the component or its object is destroyed, only for components that woke.
// - Activation is edge-triggered and propagates through children: parents wake and enable before
//   their children; children disable before their parents.
// - OnApplicationFocus / OnApplicationPause: to active, enabled components when the app loses or
//   regains focus, or is paused and resumed. OnTriggerEnter: a trigger contact with another object.
// Deactivating or destroying the owner stops the component's routines.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other) : Object(other), enabled_(other.enabled_), wantsUpdate_(other.wantsUpdate_) {}
    ~Component() override = default;

    GameObject& GetGameObject() const { return *owner_; }
    Transform& GetTransform() const;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool HasWoken() const { return awoken_; }

    template <class T>
    T* GetComponent() const;

    // Starts a routine hosted by this component; refused (with a log line) while the owner is
    // inactive in the hierarchy. Runs the body at once up to its first suspension.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    // Calls a method of this component after the given seconds of game time.
    void Invoke(std::function<void()> call, float seconds);
    template <class T>
    void Invoke(void (T::*method)(), float seconds) {
        Handle<T> self(static_cast<T*>(this));
        Invoke(
            [self, method] {
                if (T* t = self.Get()) (t->*method)();
            },
            seconds);
    }
    void CancelInvoke();

    // A copy for a new instance of a template; nullptr when this kind of component is not copyable.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }
    // After a whole template was copied: point references at the copy's own objects. Runs again
    // when the object pool gives a returned copy new ids, so do nothing here but remap.
    virtual void OnCloned(const CloneMap&) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(GameObject&) {}
    // After the object or one of its ancestors got a new parent.
    virtual void OnTransformParentChanged() {}

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false; // OnEnable ran and OnDisable has not yet
    ObjectId startQueuedAs_;    // the id the start queue knows it by: a reissued id queues it anew
    bool destroyed_ = false;
    bool wantsUpdate_ = false;
    ObjectId updateListedAs_; // likewise for the update list
};

// Gives a component class a Clone made from its copy constructor:
//   class Marbles : public Cloneable<Marbles> { ... };
template <class Derived, class Base = Component>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

} // namespace engine

// GetComponent is defined with GameObject: every file that sees a component sees it too.
#include "engine/scene/GameObject.h"
