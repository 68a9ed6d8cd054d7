// Base of the scene components of which one live instance is reached through the static accessor I.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace mt {

// The first instance to wake registers itself; a later one that wakes while another is
// registered destroys its whole scene object. I finds the scene's instance when none has woken
// yet (no object is ever created by it). The registration is a handle, so it empties by itself
// when the registered instance goes away with its world.
template <class T>
class Singleton : public engine::Component {
public:
    static T* I() {
        if (!m_Instance && engine::World::HasCurrent()) m_Instance = engine::World::Current().FindObjectOfType<T>();
        return m_Instance.Get();
    }

    void Awake() override {
        T* self = static_cast<T*>(this);
        if (!m_Instance) {
            m_Instance = self;
            if (_isPersistent) engine::GameObject::DontDestroyOnLoad(&GetGameObject());
            OnRegisterInstance();
            return;
        }
        if (m_Instance.Get() != self) engine::GameObject::Destroy(&GetGameObject());
    }

    void OnDestroy() override {
        if (m_Instance.Get() == static_cast<T*>(this)) {
            m_Instance = {};
            OnDestroyInstance();
        }
    }

    bool _isPersistent = false;

protected:
    virtual void OnRegisterInstance() {}
    virtual void OnDestroyInstance() {}

private:
    static inline engine::Handle<T> m_Instance;
};

} // namespace mt
