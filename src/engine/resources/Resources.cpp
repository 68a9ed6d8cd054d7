// The resource registry and the per-World cache of what it has built.
#include "engine/resources/Resources.h"

#include "engine/core/Heap.h"
#include "engine/core/Log.h"
#include "engine/resources/ObjectPool.h"
#include "engine/scene/World.h"

#include <unordered_map>

namespace engine {

namespace {

// Keeps two process-wide registries of factories by path, one for templates and one for data
// assets, and a cache of what they built that belongs to the current World. A load looks in the
// cache first, then runs the registered factory and stores a non-null result. Templates are cached
// as handles, so one destroyed elsewhere reads as absent, while assets are cached as shared
// pointers. Dropping a template also involves the object pool, whose idle copies of it go first.
template <class Made>
using Factories = std::unordered_map<std::string, std::function<Made()>>;

// The map is a function-local static, built on first use, so a registration made from another
// file's static initialiser finds it ready whatever the initialisation order.
Factories<GameObject*>& TemplateFactories() {
    static Factories<GameObject*> factories;
    return factories;
}

Factories<std::shared_ptr<void>>& AssetFactories() {
    static Factories<std::shared_ptr<void>> factories;
    return factories;
}

// What one World has loaded: it lives and dies with its World.
class ResourceCache : public WorldService {
public:
    explicit ResourceCache(World&) {}

    std::unordered_map<std::string, Handle<GameObject>> templates;
    std::unordered_map<std::string, std::shared_ptr<void>> assets;
};

void LogNothingAt(const std::string& path) { Log::Error("Resources.Load: nothing at path '{}'", path); }

// A factory is game code; one that fails leaves the path empty rather than taking the game down.
template <class Made>
Made Build(const std::function<Made()>& make, const std::string& path) {
    // A throwing factory and one that returns null end the same way for the caller: an error in
    // the log and an empty result. Neither is cached, so the next load of the path runs the
    // factory again.
    try {
        Made made = make();
        if (!made) Log::Error("Resources.Load: the factory for path '{}' made nothing", path);
        return made;
    } catch (const std::exception& e) {
        Log::Error("Resources.Load: building path '{}' failed: {}", path, e.what());
        return Made{};
    }
}

} // namespace

void Resources::RegisterTemplate(const std::string& path, std::function<GameObject*()> makeTemplate) {
    TemplateFactories()[path] = std::move(makeTemplate);
}

void Resources::RegisterAsset(const std::string& path, std::function<std::shared_ptr<void>()> makeAsset) {
    AssetFactories()[path] = std::move(makeAsset);
}

GameObject* Resources::Load(const std::string& path) {
    auto& cached = World::Current().GetService<ResourceCache>().templates;
    // A handle, not a pointer: a template someone destroyed is built again instead of dangling.
    if (auto it = cached.find(path); it != cached.end() && it->second) return it->second.Get();
    auto factory = TemplateFactories().find(path);
    if (factory == TemplateFactories().end()) {
        LogNothingAt(path);
        return nullptr;
    }
    GameObject* made = Build(factory->second, path);
    // A scene object only earns a warning; it is still cached and returned like a template.
    if (made != nullptr && !made->IsTemplate())
        Log::Warn("Resources.Load: '{}' at path '{}' is a scene object, not a template", made->Name(), path);
    if (made != nullptr) cached[path] = made;
    return made;
}

std::shared_ptr<void> Resources::LoadAssetData(const std::string& path) {
    auto& cached = World::Current().GetService<ResourceCache>().assets;
    // Unlike a template, a cached asset needs no liveness check: the cache's own shared pointer
    // keeps it alive until Clear or the end of the World.
    if (auto it = cached.find(path); it != cached.end()) return it->second;
    auto factory = AssetFactories().find(path);
    if (factory == AssetFactories().end()) {
        LogNothingAt(path);
        return nullptr;
    }
    std::shared_ptr<void> made = Build(factory->second, path);
    if (made) cached[path] = made;
    return made;
}

bool Resources::IsLoaded(const std::string& path) {
    const ResourceCache& cache = World::Current().GetService<ResourceCache>();
    if (auto it = cache.templates.find(path); it != cache.templates.end() && it->second) return true;
    return cache.assets.contains(path);
}

void Resources::Unload(const std::string& path) {
    auto& cached = World::Current().GetService<ResourceCache>().templates;
    auto it = cached.find(path);
    if (it == cached.end()) return;
    GameObject* templ = it->second.Get();
    cached.erase(it);
    if (templ == nullptr) return;
    Log::Info("Resources: template '{}' unloaded", path);
    // The pool finds the idle copies through the template itself, so this has to happen while the
    // template still exists.
    ObjectPool::Instance().DropCopiesOf(*templ);
    // Mid-frame the template only goes at the frame's end, and its pages with it.
    const Handle<GameObject> gone(templ);
    // The handle taken above tells which case applies: if it still resolves after Destroy, the
    // destruction is deferred and the pages can only be released after the frame.
    GameObject::Destroy(templ);
    if (gone) Heap::ReleaseFreePagesAfterFrame();
    else Heap::ReleaseFreePages();
}

GameObject* Resources::TakeTemplate(const std::string& path) {
    auto& cached = World::Current().GetService<ResourceCache>().templates;
    auto it = cached.find(path);
    if (it == cached.end()) return nullptr;
    GameObject* templ = it->second.Get();
    // The entry goes even when its handle is stale; the caller then gets nullptr.
    cached.erase(it);
    return templ;
}

void Resources::LogMissingComponent(const std::string& path, const char* type) {
    Log::Error("Resources.Load: the template at path '{}' has no component {} on its root", path, type);
}

void Resources::Clear() {
    TemplateFactories().clear();
    AssetFactories().clear();
    // Registrations are cleared even without a World. FindService may give null, which means there
    // is nothing cached to destroy.
    if (!World::HasCurrent()) return;
    ResourceCache* cache = World::Current().FindService<ResourceCache>();
    if (cache == nullptr) return;
    for (auto& [path, templ] : cache->templates)
        GameObject::DestroyImmediate(templ.Get());
    cache->templates.clear();
    cache->assets.clear();
}

} // namespace engine
