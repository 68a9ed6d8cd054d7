// The running game: every scene object, the scenes by build index, the clock and the frame loop.
#pragma once

#include "engine/core/Clock.h"
#include "engine/core/DepthGuard.h"
#include "engine/core/Handle.h"
#include "engine/routine/AsyncScheduler.h"
#include "engine/routine/DelayedCalls.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/FrameSystem.h"
#include "engine/scene/GameObject.h"

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

// One frame (Step), in this order:
//  1. the clock advances; async delays that are due and work posted from other threads run;
//  2. systems of the BeforeUpdate phase (input);
//  3. Start of components enabled since the last frame, then Update of every active component
//     (walking a snapshot, so objects created during the walk update from the next frame and
//     objects destroyed or deactivated during it are skipped);
//  4. delayed calls that are due; routines whose waits are over;
//  5. systems of the AfterRoutines phase (tweens); LateUpdate; systems of the Render phase;
//  6. routines waiting for the end of the frame;
//  7. objects destroyed with Destroy go; a requested scene load happens.
// Only one World is current at a time (the newest); tests make a fresh one per case.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool HasCurrent();

    Clock& GetClock() { return clock_; }
    RoutineRunner& Routines() { return routines_; }
    DelayedCalls& Invokes() { return invokes_; }
    AsyncScheduler& Async() { return async_; }

    void Step(double unscaledDelta);

    // Scenes by build index. Loading replaces every object of the loaded scenes except the
    // persistent ones and templates, then builds the new scene; it happens at the end of the
    // current frame (at once when no frame is running). Objects the builder creates wake only
    // once the whole scene exists, so their Awake can find each other.
    void RegisterScene(int buildIndex, std::string name, std::function<void()> build);
    void LoadScene(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    int ActiveScene() const { return activeScene_; }
    const std::string& SceneName(int buildIndex) const;

    // A per-world service, made on first use; T needs a constructor taking World&. Services that
    // are FrameSystems are also stepped every frame, in the order they were made.
    template <class T>
    T& GetService() {
        static_assert(std::is_base_of_v<WorldService, T>);
        auto key = std::type_index(typeid(T));
        auto it = services_.find(key);
        if (it != services_.end()) return static_cast<T&>(*it->second);
        auto made = std::make_unique<T>(*this);
        T& ref = *made;
        if constexpr (std::is_base_of_v<FrameSystem, T>) systemOrder_.push_back(&ref);
        services_.emplace(key, std::move(made));
        return ref;
    }
    template <class T>
    T* FindService() {
        static_assert(std::is_base_of_v<WorldService, T>);
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    // The same for a service stepped each frame.
    template <class T>
    T& GetSystem() {
        static_assert(std::is_base_of_v<FrameSystem, T>, "not stepped each frame: use GetService");
        return GetService<T>();
    }
    template <class T>
    T* FindSystem() {
        static_assert(std::is_base_of_v<FrameSystem, T>, "not stepped each frame: use FindService");
        return FindService<T>();
    }

    template <class T>
    T* FindObjectOfType() const {
        for (GameObject* root : roots_) {
            if (root->IsTemplate()) continue;
            if (T* t = root->GetComponentInChildren<T>(false)) return t;
        }
        return nullptr;
    }
    GameObject* Find(const std::string& name) const;
    const std::vector<GameObject*>& Roots() const { return roots_; }
    std::size_t ObjectCount() const { return objects_.size(); }

    void SendApplicationFocus(bool focused);
    void SendApplicationPause(bool paused);
    // The app quits: OnApplicationQuit, then every object is destroyed.
    void Quit();
    // Asks the platform loop to end the run after the current frame (the engine's Application.Quit).
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    // Runs one lifecycle hook of c. While any hook runs, Destroy waits for the end of the frame
    // even outside one (see GameObject::Destroy), or the walk that called the hook would go on
    // inside freed memory. A failing hook is logged and ends that hook only; the frame goes on.
    template <class F>
    void RunHook(const char* what, Component& c, F&& f) {
        DepthGuard running(hookDepth_);
        try {
            f();
        } catch (const std::exception& e) {
            LogHookFailure(what, c, e);
        }
    }
    static void LogHookFailure(const char* what, const Component& c, const std::exception& e);
    bool InHook() const { return hookDepth_ > 0; }
    // Outside a frame and outside any hook nothing is walking the scene, so a destroy may happen
    // at once; otherwise it waits for the end of the frame.
    bool CanDestroyAtOnce() const { return !inFrame_ && !InHook(); }

    GameObject* NewObject(std::string name, int scene, Transform* parent);
    void Release(GameObject* object);
    void AddRoot(GameObject* object, int index = -1);
    void RemoveRoot(GameObject* object);
    void QueueStart(Component& c);
    void QueueUpdate(Component& c);
    void RunStarts();
    void RunUpdates(bool late);
    void RunSystems(FramePhase phase);
    void FlushDestroyed();
    void PerformSceneLoad(int buildIndex);
    void AdvanceAsyncLoads();
    template <class F>
    void ForEachActiveComponent(F&& f);

    Clock clock_;
    RoutineRunner routines_{clock_};
    DelayedCalls invokes_{clock_};
    AsyncScheduler async_{clock_};
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Handle<Component>> startQueue_;
    std::vector<Handle<Component>> updatables_;
    std::vector<Handle<GameObject>> destroyQueue_;
    std::vector<Handle<Component>> componentDestroyQueue_;
    struct SceneEntry {
        std::string name;
        std::function<void()> build;
    };
    std::map<int, SceneEntry> scenes_;
    int activeScene_ = 0;
    int pendingLoad_ = -1;
    std::vector<std::shared_ptr<AsyncOperation>> asyncLoads_;
    bool inFrame_ = false;
    int hookDepth_ = 0;          // lifecycle hooks running right now (Awake, OnEnable, ...)
    bool buildingScene_ = false; // objects made by a scene's builder wake together once it is built
    bool quitRequested_ = false;
    std::map<std::type_index, std::unique_ptr<WorldService>> services_;
    std::vector<FrameSystem*> systemOrder_;
    World* previous_ = nullptr;
};

} // namespace engine
