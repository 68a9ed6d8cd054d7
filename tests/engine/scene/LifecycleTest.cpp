// Lifecycle order of components: wake, enable, start, update, disable, destroy, with nested activation.
#include "support/RecordingProbe.h"

#include "engine/scene/World.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using engine::GameObject;
using engine::World;
using mttest::RecordingProbe;
using ::testing::ElementsAre;

namespace {

// Makes a child of `parent` when disabled, as a hook may do while its tree is torn down.
class ChildMaker : public engine::Component {
public:
    // Runs while the tree is going away. The null check covers a disable that comes before the
    // test has set `parent`, which happens only after AddComponent has returned.
    void OnDisable() override {
        if (parent != nullptr) GameObject::Create("late", &parent->GetTransform());
    }
    // Borrowed, not owned. The tree test points it at the middle object, so the late child joins a
    // parent that is itself about to be destroyed.
    GameObject* parent = nullptr;
};

// Gives each test an empty log and a fresh world. The static GameObject::Create takes no world
// argument, yet its objects land in this one: world.Find and world.ObjectCount see them. Probes
// append to `log` as their hooks run, so the tests compare the exact order of calls, and clear the
// log first when only the later calls matter.
class LifecycleTest : public ::testing::Test {
protected:
    // One fixed step of a sixtieth of a second. The tests count steps rather than time.
    void Frame() { world.Step(1.0 / 60.0); }
    std::vector<std::string> log; // outlives the world, whose teardown still runs hooks
    // Must stay declared below `log`: members are destroyed in reverse order, so the world goes
    // first and its last hooks still have a vector to write to.
    World world;
};

TEST_F(LifecycleTest, AddingToActiveObjectWakesEnablesThenStartsBeforeFirstUpdate) {
    GameObject* a = GameObject::Create("a");
    a->AddComponent<RecordingProbe>(log, "a");
    // Awake and OnEnable run inside AddComponent, before any frame. Start is held back until the
    // world steps.
    EXPECT_THAT(log, ElementsAre("a.Awake", "a.OnEnable"));
    Frame();
    Frame();
    // Two frames give one Start and two Updates, with the Start in the same frame as the first
    // Update.
    EXPECT_THAT(log, ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"));
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectWaitsForActivation) {
    GameObject* a = GameObject::Create("a");
    // Has to come before AddComponent, which on an active object would wake the probe at once.
    a->SetActive(false);
    a->AddComponent<RecordingProbe>(log, "a");
    Frame();
    EXPECT_TRUE(log.empty());
    // The held-back hooks run inside this call; no frame is needed between it and the check.
    a->SetActive(true);
    EXPECT_THAT(log, ElementsAre("a.Awake", "a.OnEnable"));
}

TEST_F(LifecycleTest, NestedActivationWakesParentsFirstAndDisablesChildrenFirst) {
    GameObject* root = GameObject::Create("root");
    // Switched off before anything is added, so all three probes stay silent until the single
    // switch below wakes them together.
    root->SetActive(false);
    GameObject* child = GameObject::Create("child", &root->GetTransform());
    GameObject* grandchild = GameObject::Create("grand", &child->GetTransform());
    root->AddComponent<RecordingProbe>(log, "root");
    child->AddComponent<RecordingProbe>(log, "child");
    grandchild->AddComponent<RecordingProbe>(log, "grand");

    root->SetActive(true);
    // Each object finishes its Awake and OnEnable before the walk goes one level down; it is not
    // all Awakes first and then all OnEnables.
    EXPECT_THAT(log, ElementsAre("root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable", "grand.Awake",
                                 "grand.OnEnable"));
    log.clear();
    root->SetActive(false);
    EXPECT_THAT(log, ElementsAre("grand.OnDisable", "child.OnDisable", "root.OnDisable"));
    log.clear();

    // Edge-triggered: an inactive child stays asleep when its parent comes back, and
    // switching an already-active object on again does nothing.
    child->SetActive(false);
    root->SetActive(true);
    root->SetActive(true);
    // No second Awake for a component that has already woken, and one OnEnable for two calls.
    // "grand" is silent as well, because its parent is still off.
    EXPECT_THAT(log, ElementsAre("root.OnEnable"));
    EXPECT_FALSE(grandchild->ActiveInHierarchy());
    // ActiveSelf is the object's own switch, which nobody touched; ActiveInHierarchy also needs
    // every ancestor to be on.
    EXPECT_TRUE(grandchild->ActiveSelf());
}

TEST_F(LifecycleTest, DestroyIsDeferredToFrameEndAndOnlyWokenComponentsGetOnDestroy) {
    GameObject* a = GameObject::Create("a");
    GameObject* sleeper = GameObject::Create("sleeper");
    // Off before its probe is added, so that probe never wakes and must later vanish without an
    // OnDestroy.
    sleeper->SetActive(false);
    sleeper->AddComponent<RecordingProbe>(log, "sleeper");
    auto* probe = a->AddComponent<RecordingProbe>(log, "a");
    // A raw pointer cannot tell that its object is gone; the handle tests false once it is.
    engine::Handle<GameObject> handle(a);
    // Uses up a's Start, so the log of the next frame holds only the update and the teardown.
    Frame();
    log.clear();
    // The hook destroys the very object it runs on, then logs once more. That entry has to land
    // before a.OnDisable, which shows that Destroy only marks the object.
    probe->onUpdate = [&] {
        GameObject::Destroy(a);
        GameObject::Destroy(sleeper);
        log.push_back("still here");
    };
    Frame();
    EXPECT_THAT(log, ElementsAre("a.Update", "still here", "a.OnDisable", "a.OnDestroy"));
    EXPECT_FALSE(handle);
}

TEST_F(LifecycleTest, DestroyingATreeReleasesEveryObjectAndComponentOfIt) {
    // Baselines for both counts. Each pass of the loop must come back to them, so an object or
    // component left over by the first pass also fails the second.
    const std::size_t objects = world.ObjectCount();
    const std::size_t live = engine::ObjectTable::LiveCount();
    for (const bool immediate : {true, false}) {
        SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy from a hook");
        GameObject* root = GameObject::Create("root");
        GameObject* child = GameObject::Create("child", &root->GetTransform());
        GameObject* grandchild = GameObject::Create("grandchild", &child->GetTransform());
        // A teardown hook that makes one more child: it goes with the tree.
        auto* probe = grandchild->AddComponent<ChildMaker>();
        probe->parent = child;
        const engine::Handle<GameObject> kept(grandchild);
        const engine::Handle<ChildMaker> keptProbe(probe);
        if (immediate) {
            GameObject::DestroyImmediate(root);
        } else {
            // Destroy is meant to be called from a running hook here, so a helper object does it.
            // It destroys itself too, otherwise ObjectCount would end above the baseline.
            auto* killer = GameObject::Create("killer")->AddComponent<RecordingProbe>(log, "k");
            killer->onUpdate = [&, killer] {
                GameObject::Destroy(root);
                GameObject::Destroy(&killer->GetGameObject());
            };
            Frame();
            Frame();
        }
        EXPECT_FALSE(kept);
        EXPECT_FALSE(keptProbe);
        // Names are looked up as well as counted: "late" is made during the teardown and must not
        // survive as an orphan.
        EXPECT_EQ(GameObject::Find("child"), nullptr);
        EXPECT_EQ(GameObject::Find("late"), nullptr);
        EXPECT_EQ(world.ObjectCount(), objects);
        EXPECT_EQ(engine::ObjectTable::LiveCount(), live);
    }
}

TEST_F(LifecycleTest, DeactivatingAnotherObjectDuringUpdateSkipsItThisFrame) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    auto* pa = a->AddComponent<RecordingProbe>(log, "a");
    b->AddComponent<RecordingProbe>(log, "b");
    Frame();
    log.clear();
    // a updates before b, so b has not had its turn yet when it is switched off. Its OnDisable
    // runs at once, inside a's update, and its own Update is dropped for this frame.
    pa->onUpdate = [&] { b->SetActive(false); };
    Frame();
    EXPECT_THAT(log, ElementsAre("a.Update", "b.OnDisable"));
}

TEST_F(LifecycleTest, ObjectsCreatedDuringUpdateFirstUpdateNextFrame) {
    GameObject* a = GameObject::Create("a");
    auto* pa = a->AddComponent<RecordingProbe>(log, "a");
    Frame();
    log.clear();
    pa->onUpdate = [&] {
        pa->onUpdate = nullptr;
        GameObject::Create("n")->AddComponent<RecordingProbe>(log, "n");
    };
    Frame();
    // The new object wakes during a's update, but its Start and first Update are left for the next
    // frame.
    EXPECT_THAT(log, ElementsAre("a.Update", "n.Awake", "n.OnEnable"));
    log.clear();
    Frame();
    // n.Start comes ahead of a.Update although a is older: waiting Starts run before the frame's
    // updates.
    EXPECT_THAT(log, ElementsAre("n.Start", "a.Update", "n.Update"));
}

TEST_F(LifecycleTest, DisabledComponentWakesButIsNotEnabledOrUpdated) {
    GameObject* a = GameObject::Create("a");
    a->SetActive(false);
    auto* p = a->AddComponent<RecordingProbe>(log, "a");
    // Done while the object is still inactive, so nothing has run yet and only Awake is left to
    // follow the activation.
    p->SetEnabled(false);
    a->SetActive(true);
    Frame();
    // Awake depends on the object being active; OnEnable, Start and Update also need the
    // component's own switch.
    EXPECT_THAT(log, ElementsAre("a.Awake"));
    p->SetEnabled(true);
    Frame();
    // Enabling later supplies what was missed, without a second Awake.
    EXPECT_THAT(log, ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update"));
}

TEST_F(LifecycleTest, ReparentingUnderInactiveParentDisables) {
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    GameObject* a = GameObject::Create("a");
    a->AddComponent<RecordingProbe>(log, "a");
    log.clear();
    // No SetActive call on a: the new parent alone makes it inactive, and the hook runs within
    // SetParent.
    a->GetTransform().SetParent(&off->GetTransform());
    EXPECT_THAT(log, ElementsAre("a.OnDisable"));
    EXPECT_FALSE(a->ActiveInHierarchy());
}

TEST_F(LifecycleTest, FocusAndPauseReachActiveComponents) {
    GameObject::Create("a")->AddComponent<RecordingProbe>(log, "a");
    GameObject* off = GameObject::Create("off");
    off->AddComponent<RecordingProbe>(log, "off");
    // Switched off after its probe has woken, so its silence below comes from being inactive, not
    // from never having been awake.
    off->SetActive(false);
    log.clear();
    world.SendApplicationFocus(false);
    world.SendApplicationPause(true);
    EXPECT_THAT(log, ElementsAre("a.Unfocus", "a.Pause"));
}

TEST_F(LifecycleTest, InstantiatedCopyWakesOnceWholeTreeExists) {
    GameObject* templ = GameObject::CreateTemplate("templ");
    GameObject* tchild = GameObject::CreateTemplate("tchild", &templ->GetTransform());
    templ->AddComponent<RecordingProbe>(log, "p");
    tchild->AddComponent<RecordingProbe>(log, "c");
    tchild->GetTransform().SetLocalPosition({1, 2, 3});
    Frame();
    EXPECT_TRUE(log.empty()) << "templates never wake";

    GameObject* parent = GameObject::Create("parent");
    parent->GetTransform().SetPosition({10, 0, 0});
    GameObject* copy = GameObject::Instantiate(*templ, &parent->GetTransform());
    EXPECT_THAT(log, ElementsAre("p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"));
    ASSERT_EQ(copy->GetTransform().ChildCount(), 1);
    // The child's local (1, 2, 3) is copied from the template and added to the new parent's (10,
    // 0, 0), giving (11, 2, 3).
    EXPECT_EQ(copy->GetTransform().GetChild(0)->Position(), glm::vec3(11, 2, 3));
    EXPECT_FALSE(copy->IsTemplate());
}

TEST_F(LifecycleTest, SceneLoadKeepsPersistentObjectsOnly) {
    std::vector<std::string> built;
    world.RegisterScene(0, "Loading", [&] { GameObject::Create("loading")->AddComponent<RecordingProbe>(log, "l"); });
    world.RegisterScene(1, "Game", [&] { built.push_back("game"); });
    world.LoadScene(0);
    GameObject* keep = GameObject::Create("keep");
    keep->AddComponent<RecordingProbe>(log, "keep");
    // Both objects are live when scene 1 loads; this mark sets `keep` apart from "loading".
    GameObject::DontDestroyOnLoad(keep);
    log.clear();

    world.LoadScene(1);
    // The old scene's objects are gone by the time LoadScene returns, with no frame in between.
    // `keep` logs nothing, so it is not even disabled and enabled again on the way.
    EXPECT_THAT(log, ElementsAre("l.OnDisable", "l.OnDestroy"));
    EXPECT_THAT(built, ElementsAre("game"));
    EXPECT_EQ(world.Find("keep"), keep);
    EXPECT_EQ(world.Find("loading"), nullptr);
    EXPECT_EQ(world.ActiveScene(), 1);
}

TEST_F(LifecycleTest, BackgroundLoadWaitsForActivation) {
    int builds = 0;
    world.RegisterScene(0, "Loading", [] {});
    world.RegisterScene(1, "Game", [&] { ++builds; });
    world.LoadScene(0);
    auto op = world.LoadSceneAsync(1);
    // Cleared before the first frame, so the load cannot complete inside the loop below.
    op->allowSceneActivation = false;
    for (int i = 0; i < 5; ++i)
        Frame();
    // Progress stops at 0.9 for as long as activation is withheld, however many frames pass, and
    // the build function is not called.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(builds, 0);
    op->allowSceneActivation = true;
    // A single frame after permission is enough to build the scene, once, and make it the active
    // one.
    Frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(world.ActiveScene(), 1);
}

TEST_F(LifecycleTest, FailingHookIsLoggedAndTheFrameGoesOn) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    auto* pa = a->AddComponent<RecordingProbe>(log, "a");
    b->AddComponent<RecordingProbe>(log, "b");
    Frame();
    log.clear();
    pa->onUpdate = [] { throw std::runtime_error("boom"); };
    Frame();
    // The probe logs its update before the hook throws. The exception must not leave Step, and b,
    // which comes later in the same frame, still gets its turn.
    EXPECT_THAT(log, ElementsAre("a.Update", "b.Update"));
}

} // namespace
