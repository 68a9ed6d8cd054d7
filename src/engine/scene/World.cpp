// The frame loop, the object store and scene loading.
#include "engine/scene/World.h"

#include "engine/core/Heap.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {
// The newest World. Each World keeps the one it replaced in previous_, so they form a stack.
World* current = nullptr;
} // namespace

void World::LogHookFailure(const char* what, const Component& c, const std::exception& e) {
    Log::Error("{} of {} on '{}' failed: {}", what, typeid(c).name(), c.GetGameObject().Name(), e.what());
}

World::World() : previous_(current) { current = this; }

World::~World() {
    inFrame_ = false;
    // Everything goes, scene objects first, templates last; hooks still run.
    for (int pass = 0; pass < 2; ++pass) {
        // Handles are copied because destroying a root changes roots_, and a hook may destroy
        // another root before its turn. Pass 0 picks the scene objects and pass 1 the templates.
        std::vector<Handle<GameObject>> roots;
        for (GameObject* r : roots_)
            if ((pass == 0) != r->IsTemplate()) roots.emplace_back(r);
        for (auto& h : roots)
            GameObject::DestroyImmediate(h.Get());
    }
    // Routines and services go only after the destroy passes, since hooks running there may still
    // use them.
    routines_.StopAll();
    services_.clear();
    objects_.clear();
    if (current == this) current = previous_;
}

// Throws when there is no World; code that may run without one asks HasCurrent first.
World& World::Current() {
    if (current == nullptr) throw std::logic_error("no World is running");
    return *current;
}

bool World::HasCurrent() { return current != nullptr; }

GameObject* World::NewObject(std::string name, int scene, Transform* parent) {
    auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), scene));
    GameObject* raw = object.get();
    // The object remembers its index in objects_, which lets Release find it without a search.
    raw->worldSlot_ = static_cast<std::uint32_t>(objects_.size());
    objects_.push_back(std::move(object));
    // With a null parent, Attach puts the object at the end of the root list.
    raw->transform_.Attach(parent, -1);
    return raw;
}

// Frees the object in constant time by swapping it with the last one. Releasing slot 1 of 5 moves
// the object from slot 4 into slot 1 and corrects its worldSlot_. The order of objects_ is
// therefore not the order of creation.
void World::Release(GameObject* object) {
    const std::size_t slot = object->worldSlot_;
    if (slot >= objects_.size() || objects_[slot].get() != object) return;
    std::swap(objects_[slot], objects_.back());
    objects_[slot]->worldSlot_ = static_cast<std::uint32_t>(slot);
    objects_.pop_back();
}

void World::AddRoot(GameObject* object, int index) {
    const int size = static_cast<int>(roots_.size());
    const int at = index < 0 || index > size ? size : index;
    roots_.insert(roots_.begin() + at, object);
}

void World::RemoveRoot(GameObject* object) {
    auto it = std::find(roots_.begin(), roots_.end(), object);
    if (it != roots_.end()) roots_.erase(it);
}

void World::QueueStart(Component& c) {
    // Comparing ids rather than keeping a flag lets a pooled copy, which returns with a new id, be
    // queued again.
    if (c.started_ || c.startQueuedAs_ == c.Id()) return;
    c.startQueuedAs_ = c.Id();
    startQueue_.emplace_back(&c);
}

void World::QueueUpdate(Component& c) {
    // Each component is listed once per id, on its first enabling; disabled ones are skipped in the
    // walk. A pooled copy gets new ids on its return, and the entries under its old ones drop out.
    if (c.updateListedAs_ == c.Id()) return;
    c.updateListedAs_ = c.Id();
    updatables_.emplace_back(&c);
}

void World::RunStarts() {
    std::vector<Handle<Component>> queue;
    // The queue is taken whole, so a component enabled by one of these Starts lands in the emptied
    // startQueue_ and starts in the next frame.
    queue.swap(startQueue_);
    for (auto& h : queue) {
        Component* c = h.Get();
        if (c == nullptr) continue;
        // The queued id has to be cleared here; otherwise QueueStart would take the component for
        // queued and it would never start.
        if (!c->IsActiveAndEnabled()) {
            // Not started yet and switched off again: it starts when next enabled.
            c->startQueuedAs_ = {};
            continue;
        }
        // Set before the hook, so a Start that switches its component off and on does not queue it
        // again. A Start that throws still counts as done.
        c->started_ = true;
        RunHook("Start", *c, [c] { c->Start(); });
    }
}

void World::RunUpdates(bool late) {
    // The count is fixed up front and the walk goes by index, because a hook can enable
    // components, and the push into updatables_ may move its storage.
    const std::size_t count = updatables_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = updatables_[i].Get();
        // A component first enabled during Update is already in the list when the LateUpdate walk
        // begins, but started_ keeps it out until its Start has run.
        if (c == nullptr || !c->started_ || !c->IsActiveAndEnabled()) continue;
        if (late) {
            RunHook("LateUpdate", *c, [c] { c->LateUpdate(); });
        } else {
            RunHook("Update", *c, [c] { c->Update(); });
        }
    }
}

void World::RunSystems(FramePhase phase) {
    // The size is read again on each pass: a Step that makes a new system through GetService
    // appends to systemOrder_, and that system is stepped in this same phase.
    for (std::size_t i = 0; i < systemOrder_.size(); ++i)
        systemOrder_[i]->Step(phase);
}

void World::Step(double unscaledDelta) {
    inFrame_ = true;
    clock_.Advance(unscaledDelta);
    async_.Run();
    RunSystems(FramePhase::BeforeUpdate);
    RunStarts();
    RunUpdates(false);
    invokes_.Run();
    routines_.ResumeAfterUpdate();
    RunSystems(FramePhase::AfterRoutines);
    RunUpdates(true);
    RunSystems(FramePhase::Render);
    routines_.ResumeEndOfFrame();
    FlushDestroyed();
    // Runs before the check below, so a background load that may activate does so in this frame.
    AdvanceAsyncLoads();
    if (pendingLoad_ >= 0) {
        // Cleared before the build, so a LoadScene called by the scene's builder is kept and
        // happens at the end of the next frame.
        const int index = std::exchange(pendingLoad_, -1);
        PerformSceneLoad(index);
    }
    // Dead handles are dropped only here, after both walks, since erasing during a walk would
    // shift the indices.
    std::erase_if(updatables_, [](const Handle<Component>& h) { return !h; });
    inFrame_ = false;
}

void World::FlushDestroyed() {
    std::vector<Handle<Component>> comps;
    // The swaps let hooks queue more work without disturbing the loops. An object queued while the
    // components go is still taken by the second swap; one queued during the object loop waits for
    // the next flush.
    comps.swap(componentDestroyQueue_);
    for (auto& h : comps)
        GameObject::DestroyImmediate(h.Get());
    std::vector<Handle<GameObject>> objects;
    objects.swap(destroyQueue_);
    for (auto& h : objects)
        GameObject::DestroyImmediate(h.Get());
    Heap::ReleaseIfAsked();
}

void World::RegisterScene(int buildIndex, std::string name, std::function<void()> build) {
    scenes_[buildIndex] = SceneEntry{std::move(name), std::move(build)};
}

const std::string& World::SceneName(int buildIndex) const {
    static const std::string none;
    auto it = scenes_.find(buildIndex);
    return it == scenes_.end() ? none : it->second.name;
}

void World::LoadScene(int buildIndex) {
    if (scenes_.find(buildIndex) == scenes_.end()) {
        Log::Error("Scene with build index {} couldn't be loaded because it has not been added to the build settings",
                   buildIndex);
        return;
    }
    if (inFrame_) {
        // Only one request is held, so the last LoadScene of a frame wins.
        pendingLoad_ = buildIndex;
    } else {
        PerformSceneLoad(buildIndex);
    }
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    op->buildIndex = buildIndex;
    if (scenes_.find(buildIndex) == scenes_.end()) {
        Log::Error("Scene with build index {} couldn't be loaded because it has not been added to the build settings",
                   buildIndex);
        // The operation is finished at once, so code waiting on isDone does not wait forever for a
        // scene that does not exist.
        op->isDone = true;
        return op;
    }
    asyncLoads_.push_back(op);
    return op;
}

void World::AdvanceAsyncLoads() {
    // A background load takes one frame to "load", then waits at 0.9 until it may activate.
    for (auto& op : asyncLoads_) {
        if (op->progress < 0.9f) {
            op->progress = 0.9f;
            continue;
        }
        // A load already pending goes first, and among background loads the earliest request. With
        // scenes 2 and 3 both ready, 2 loads in this frame and 3 in the next.
        if (op->allowSceneActivation && pendingLoad_ < 0) pendingLoad_ = op->buildIndex;
    }
    if (pendingLoad_ < 0) return;
    for (auto& op : asyncLoads_) {
        // Finishes each permitted operation for this scene, so two requests for the same index
        // cause one load, not two.
        if (op->buildIndex == pendingLoad_ && op->allowSceneActivation) {
            op->progress = 1.0f;
            op->isDone = true;
        }
    }
    std::erase_if(asyncLoads_, [](const auto& op) { return op->isDone; });
}

void World::PerformSceneLoad(int buildIndex) {
    std::vector<Handle<GameObject>> doomed;
    for (GameObject* r : roots_)
        if (r->Scene() != kPersistentScene && !r->IsTemplate()) doomed.emplace_back(r);
    for (auto& h : doomed)
        GameObject::DestroyImmediate(h.Get());
    // Set before the build, so ActiveScene() already gives the new index while the builder runs;
    // SetParent uses it for objects it moves to the root.
    activeScene_ = buildIndex;
    Log::Info("Loading scene {} ({})", buildIndex, SceneName(buildIndex));
    auto it = scenes_.find(buildIndex);
    // Without a builder the load ends here, with the old scene's objects already gone.
    if (it == scenes_.end() || !it->second.build) return;
    buildingScene_ = true;
    try {
        it->second.build();
    } catch (const std::exception& e) {
        // A failed build is only logged; what the builder made before the exception still wakes
        // below.
        Log::Error("Building scene {} failed: {}", buildIndex, e.what());
    }
    buildingScene_ = false;
    // Everything the builder made wakes now, including objects it already moved out of the scene
    // (made persistent): before a build no root is switched on yet asleep.
    std::vector<Handle<GameObject>> built;
    for (GameObject* r : roots_)
        if (!r->IsTemplate() && r->activeSelf_ && !r->activeInHierarchy_) built.emplace_back(r);
    // All roots are marked before the first one wakes. Find skips inactive objects, so an Awake
    // could otherwise miss roots later in the list.
    for (auto& h : built)
        if (GameObject* r = h.Get()) r->MarkActive();
    // Checked again because an earlier Awake may have destroyed this root or switched it off.
    for (auto& h : built)
        if (GameObject* r = h.Get(); r && r->activeInHierarchy_) r->WakeTree();
}

GameObject* World::Find(const std::string& name) const {
    std::vector<const GameObject*> stack;
    // Roots, and children below, are pushed in reverse so that the first is popped first. The
    // search goes depth first in sibling order and returns the first match.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
        stack.push_back(*it);
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        // Skipping an inactive object also skips everything beneath it.
        if (!o->ActiveInHierarchy()) continue;
        if (o->Name() == name) return const_cast<GameObject*>(o);
        const auto& kids = o->GetTransform().Children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            stack.push_back(&(*it)->GetGameObject());
    }
    return nullptr;
}

template <class F>
void World::ForEachActiveComponent(F&& f) {
    // The components are collected before any call, since f may create or destroy objects and so
    // change objects_.
    std::vector<Handle<Component>> all;
    for (auto& o : objects_)
        if (o->ActiveInHierarchy())
            for (auto& c : o->Components())
                all.emplace_back(c.get());
    // An earlier call may have removed or disabled this component, so both are checked at its
    // turn.
    for (auto& h : all)
        if (Component* c = h.Get(); c && c->IsActiveAndEnabled()) f(*c);
}

void World::SendApplicationFocus(bool focused) {
    ForEachActiveComponent(
        [this, focused](Component& c) { RunHook("OnApplicationFocus", c, [&] { c.OnApplicationFocus(focused); }); });
}

void World::SendApplicationPause(bool paused) {
    ForEachActiveComponent(
        [this, paused](Component& c) { RunHook("OnApplicationPause", c, [&] { c.OnApplicationPause(paused); }); });
}

void World::Quit() {
    ForEachActiveComponent([this](Component& c) { RunHook("OnApplicationQuit", c, [&] { c.OnApplicationQuit(); }); });
    std::vector<Handle<GameObject>> roots;
    // Templates are left in place here; the destructor's second pass destroys them.
    for (GameObject* r : roots_)
        if (!r->IsTemplate()) roots.emplace_back(r);
    for (auto& h : roots)
        GameObject::DestroyImmediate(h.Get());
}

} // namespace engine
