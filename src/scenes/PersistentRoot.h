// Keeps its object across scene loads from the moment it wakes (the service objects' root).
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace mt {

// Made persistent when it wakes rather than when it is built: an object moved out of a scene
// while that scene is being built would miss the scene's wake-up.
class PersistentRoot : public engine::Cloneable<PersistentRoot> {
public:
    void Awake() override { engine::GameObject::DontDestroyOnLoad(&GetGameObject()); }
};

} // namespace mt
