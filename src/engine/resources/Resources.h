// Loads templates and data assets by path from a registry that the game fills at start-up.
#pragma once

#include "engine/scene/GameObject.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

// Registration is process-wide: it holds only factories. What a factory builds is cached per
// World, so a fresh World (each test, each run) builds its templates anew, once, on first load.
// A template is made with GameObject::CreateTemplate: it never wakes and no scene load removes it.
// Loading a path nobody registered logs "Resources.Load: nothing at path '<path>'" and gives
// nullptr. Main thread only.
class Resources {
public:
    // A later registration under the same path replaces the factory for templates not yet built.
    static void RegisterTemplate(const std::string& path, std::function<GameObject*()> makeTemplate);
    static void RegisterAsset(const std::string& path, std::function<std::shared_ptr<void>()> makeAsset);

    // The template at the path, built on its first load in the current World.
    static GameObject* Load(const std::string& path);
    // The component T on the root of the template at the path.
    template <class T>
    static T* Load(const std::string& path) {
        GameObject* root = Load(path);
        return root ? RootComponent<T>(*root, path) : nullptr;
    }
    // The data asset at the path. T must be the type its factory makes: a data asset carries no
    // type of its own to check against.
    template <class T>
    static std::shared_ptr<T> LoadAsset(const std::string& path) {
        return std::static_pointer_cast<T>(LoadAssetData(path));
    }

    // Whether the current World holds what the path built: a template still alive, or an asset.
    static bool IsLoaded(const std::string& path);
    // Destroys the template the path built in the current World, if there is one; the next Load
    // builds it again. Handles to it resolve to nothing, and copies the pool keeps of it are
    // dropped. For templates that were only needed for a while (to draw a picture, say). The
    // freed pages go back to the system once the template is gone.
    static void Unload(const std::string& path);
    // The template the path built, now the caller's: the cache forgets it without destroying it
    // and the next Load builds it again. nullptr when none is loaded.
    static GameObject* TakeTemplate(const std::string& path);

    // Forgets every registration and destroys what the current World has cached (for tests).
    static void Clear();

private:
    static std::shared_ptr<void> LoadAssetData(const std::string& path);
    static void LogMissingComponent(const std::string& path, const char* type);
    template <class T>
    static T* RootComponent(const GameObject& root, const std::string& path) {
        T* component = root.GetComponent<T>();
        if (component == nullptr) LogMissingComponent(path, typeid(T).name());
        return component;
    }
};

} // namespace engine
