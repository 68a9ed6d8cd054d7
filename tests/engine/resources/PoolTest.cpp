// The object pool: placement, reuse, stale handles after a return, no building once warm.
#include "engine/resources/ObjectPool.h"
#include "support/LogCapture.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/World.h"
#include "support/RecordingProbe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>

#include <algorithm>

using engine::CloneMap;
using engine::Component;
using engine::GameObject;
using engine::Handle;
using engine::ObjectPool;
using engine::ObjectTable;
using engine::World;
using mttest::RecordingProbe;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

using mttest::LogCapture;

// Holds references inside its own copy, the way game components point at their parts.
class Linker : public engine::Cloneable<Linker> {
public:
    // Handles copied from the source still name the source's objects, so each is exchanged for its
    // counterpart. Handle members added to this class need the same treatment, or they would go on
    // pointing outside the copy.
    void OnCloned(const CloneMap& map) override {
        partner = map.Remap(partner);
        child = map.Remap(child);
    }
    Handle<Component> partner;
    Handle<GameObject> child;
};

// Each copy has its own count, so a test can tell updates of a live copy from updates of the
// template, which should stay at 0.
class Counter : public engine::Cloneable<Counter> {
public:
    void Update() override {
        ++updates;
        // Runs after the count goes up, so an update in which the callback returns the copy to the
        // pool is still counted.
        if (onUpdate) onUpdate();
    }
    int updates = 0;
    std::function<void()> onUpdate;
};

class PoolTest : public ::testing::Test {
protected:
    // Builds a template of two objects, each with one probe; the exact log lists and object counts
    // in the tests depend on that shape. The parent is moved, turned and scaled, so that local and
    // world values of a copy under it differ clearly.
    PoolTest() {
        templ = GameObject::CreateTemplate("Model");
        templ->GetTransform().SetLocalPosition({1, 2, 3});
        templ->GetTransform().SetLocalEulerAngles({0, 45, 0});
        templ->GetTransform().SetLocalScale(glm::vec3(0.5f));
        templ->AddComponent<RecordingProbe>(log, "root");
        GameObject* child = GameObject::CreateTemplate("Part", &templ->GetTransform());
        child->AddComponent<RecordingProbe>(log, "part");
        parent = GameObject::Create("Parent");
        parent->GetTransform().SetPosition({10, 0, 0});
        parent->GetTransform().SetEulerAngles({0, 90, 0});
        parent->GetTransform().SetLocalScale(glm::vec3(2.0f));
    }
    // Start and Update run in here and not in Spawn, so tests that expect them have to step the
    // world first.
    void Frame() { world.Step(1.0 / 60.0); }
    static GameObject* ChildOf(GameObject* o) { return &o->GetTransform().GetChild(0)->GetGameObject(); }

    std::vector<std::string> log; // outlives the world, whose teardown still runs the probes' hooks
    World world;
    ObjectPool& pool = ObjectPool::Instance();
    GameObject* templ = nullptr;
    GameObject* parent = nullptr;
};

void ExpectLocalLikeTemplate(const GameObject& copy, const GameObject& templ) {
    const auto& t = copy.GetTransform();
    const auto& o = templ.GetTransform();
    EXPECT_EQ(t.LocalPosition(), o.LocalPosition());
    // For unit quaternions a dot product of 1 means the same rotation. The check also wants the
    // same sign, as q and -q would give -1 although they turn alike.
    EXPECT_NEAR(glm::dot(t.LocalRotation(), o.LocalRotation()), 1.0f, 1e-6f);
    EXPECT_EQ(t.LocalScale(), o.LocalScale());
}

TEST_F(PoolTest, SpawnPlacesTheCopyByLocalValuesAndReuseResetsThem) {
    GameObject* copy = pool.Spawn(*templ, &parent->GetTransform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTransform().Parent(), &parent->GetTransform());
    EXPECT_TRUE(copy->ActiveInHierarchy());
    EXPECT_FALSE(copy->IsTemplate());
    ExpectLocalLikeTemplate(*copy, *templ);
    // Shows that the template's values were applied as local ones. (1, 2, 3) scaled by 2, turned
    // 90 degrees and moved by 10 ends near (16, 4, -2), about 16 units from where a world
    // placement would have put it.
    EXPECT_GT(glm::length(copy->GetTransform().Position() - templ->GetTransform().LocalPosition()), 1.0f);

    // Spoils the local values before the return, so that the match after the second spawn can come
    // only from a reset.
    copy->GetTransform().SetLocalPosition({-7, -7, -7});
    copy->GetTransform().SetLocalScale(glm::vec3(9.0f));
    pool.Return(copy);
    GameObject* again = pool.Spawn(*templ, nullptr);
    ASSERT_EQ(again, copy);
    EXPECT_EQ(again->GetTransform().Parent(), nullptr);
    EXPECT_EQ(again->Scene(), world.ActiveScene());
    ExpectLocalLikeTemplate(*again, *templ);
}

TEST_F(PoolTest, ReturnedCopyIsReusedWithEnableAndDisableButNoSecondAwakeOrStart) {
    GameObject* copy = pool.Spawn(*templ, &parent->GetTransform());
    Frame();
    // Drops the Awake, OnEnable and Start lines of the first life, so any found later must come
    // from the reuse.
    log.clear();

    pool.Return(copy);
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_FALSE(copy->ActiveInHierarchy());
    // Disabling goes from the child up to the root, while the enabling checked below goes from the
    // root down.
    EXPECT_THAT(log, ElementsAre("part.OnDisable", "root.OnDisable"));
    log.clear();

    GameObject* other = GameObject::Create("Other");
    // A different parent from the first time: a parked copy is tied to its template, not to the
    // place where it last hung.
    EXPECT_EQ(pool.Spawn(*templ, &other->GetTransform()), copy);
    EXPECT_EQ(copy->GetTransform().Parent(), &other->GetTransform());
    EXPECT_TRUE(copy->ActiveInHierarchy());
    EXPECT_THAT(log, ElementsAre("root.OnEnable", "part.OnEnable"));
    Frame();
    EXPECT_THAT(log, Not(Contains(HasSubstr("Awake"))));
    EXPECT_THAT(log, Not(Contains(HasSubstr("Start"))));
}

TEST_F(PoolTest, ReturnMakesEveryHandleToTheCopyStale) {
    GameObject* copy = pool.Spawn(*templ, &parent->GetTransform());
    GameObject* part = ChildOf(copy);
    Handle<GameObject> root(copy);
    Handle<GameObject> child(part);
    Handle<Component> probe(part->GetComponent<RecordingProbe>());
    Handle<RecordingProbe> rootProbe(copy->GetComponent<RecordingProbe>());

    pool.Return(copy);
    // The object itself lives on in the pool, as the spawn below shows by giving the same pointer.
    // What changes is its ids, and those of its children and components, so old holders cannot
    // reach a parked copy.
    EXPECT_FALSE(root);
    EXPECT_FALSE(child);
    EXPECT_FALSE(probe);
    EXPECT_FALSE(rootProbe);

    // A new life does not bring the old references back.
    ASSERT_EQ(pool.Spawn(*templ, nullptr), copy);
    EXPECT_FALSE(root);
    EXPECT_FALSE(probe);
    // A handle made now from the same pointer picks up the current id and resolves.
    EXPECT_EQ(Handle<GameObject>(copy).Get(), copy);
}

TEST_F(PoolTest, ReferencesInsideTheCopyFollowItsNewIds) {
    // Added to the template before the first spawn, so that the copy is built with it.
    auto* linker = templ->AddComponent<Linker>();
    linker->partner = templ->GetComponent<RecordingProbe>();
    linker->child = ChildOf(templ);

    GameObject* copy = pool.Spawn(*templ, nullptr);
    // The return gives the copy new ids, which would leave its inner handles stale too. Remapping
    // at the first cloning is therefore not enough; it has to happen again for reuse.
    pool.Return(copy);
    ASSERT_EQ(pool.Spawn(*templ, nullptr), copy);

    const Linker* copied = copy->GetComponent<Linker>();
    EXPECT_EQ(copied->partner.Get(), copy->GetComponent<RecordingProbe>());
    EXPECT_EQ(copied->child.Get(), ChildOf(copy));
}

TEST_F(PoolTest, CopyReturnedBeforeItsFirstFrameStartsOnceRespawned) {
    GameObject* copy = pool.Spawn(*templ, nullptr);
    // No frame has run, so Start is still owed when the copy is parked. It must neither be lost
    // nor run twice, and both Starts come before the first Update.
    pool.Return(copy);
    ASSERT_EQ(pool.Spawn(*templ, nullptr), copy);
    log.clear();
    Frame();
    EXPECT_THAT(log, ElementsAre("root.Start", "part.Start", "root.Update", "part.Update"));
}

TEST_F(PoolTest, CopyReturnedFromItsOwnUpdateUpdatesAgainOnceRespawned) {
    auto* counter = ChildOf(templ)->AddComponent<Counter>();
    GameObject* copy = pool.Spawn(*templ, nullptr);
    Counter* live = ChildOf(copy)->GetComponent<Counter>();
    // The return happens while the world is in the middle of updating, so taking the copy out must
    // not upset that pass. The second frame then adds nothing to the count.
    live->onUpdate = [&] { pool.Return(copy); };
    Frame();
    Frame();
    EXPECT_EQ(live->updates, 1);

    live->onUpdate = nullptr;
    ASSERT_EQ(pool.Spawn(*templ, nullptr), copy);
    Frame();
    Frame();
    // One update from the first life plus two after the respawn: the component is kept and its
    // count is not reset.
    EXPECT_EQ(live->updates, 3);
    EXPECT_EQ(counter->updates, 0);
}

TEST_F(PoolTest, WarmPoolBuildsNothing) {
    // The first round trip builds the one copy that the later cycles share, so the counts are
    // taken after it.
    pool.Return(pool.Spawn(*templ, &parent->GetTransform()));
    const std::size_t liveObjects = ObjectTable::LiveCount();
    const std::size_t sceneObjects = world.ObjectCount();

    for (int cycle = 0; cycle < 3; ++cycle) {
        GameObject* copy = pool.Spawn(*templ, &parent->GetTransform());
        // The counts match those taken while the copy was parked, so a parked copy is counted just
        // like one in use and spawning it adds nothing.
        EXPECT_EQ(ObjectTable::LiveCount(), liveObjects);
        EXPECT_EQ(world.ObjectCount(), sceneObjects);
        Frame();
        pool.Return(copy);
    }
    EXPECT_EQ(ObjectTable::LiveCount(), liveObjects);
    EXPECT_EQ(world.ObjectCount(), sceneObjects);
    // Four spawns in all, but a single Awake, from the one time the copy was built.
    EXPECT_EQ(std::count(log.begin(), log.end(), "root.Awake"), 1);
}

TEST_F(PoolTest, ForeignAndTwiceReturnedObjectsAreIgnoredWithAWarning) {
    LogCapture captured;
    GameObject* stranger = GameObject::Create("Stranger", &parent->GetTransform());
    pool.Return(stranger);
    EXPECT_THAT(captured.Text(), HasSubstr("'Stranger' was not spawned by the pool"));
    // The refused object is left as it was: still active, under its parent and found by its
    // handle.
    EXPECT_TRUE(stranger->ActiveInHierarchy());
    EXPECT_EQ(stranger->GetTransform().Parent(), &parent->GetTransform());
    EXPECT_EQ(Handle<GameObject>(stranger).Get(), stranger);
    // Nothing is expected of a null return except that it does no harm.
    pool.Return(nullptr);

    GameObject* copy = pool.Spawn(*templ, nullptr);
    pool.Return(copy);
    // If this second return listed the copy again, two later spawns would hand out the same object
    // to two owners.
    pool.Return(copy);
    EXPECT_THAT(captured.Text(), HasSubstr("'Model' was not spawned by the pool or is already back"));
    // Listed once: the second spawn has to build a copy of its own.
    GameObject* first = pool.Spawn(*templ, nullptr);
    GameObject* second = pool.Spawn(*templ, nullptr);
    EXPECT_EQ(first, copy);
    EXPECT_NE(second, copy);
}

TEST_F(PoolTest, CopiesSpawnedInsideAReturnedCopyGoBackToTheirOwnTemplate) {
    GameObject* marbleTemplate = GameObject::CreateTemplate("Marble");
    GameObject* model = pool.Spawn(*templ, nullptr);
    GameObject* marble = pool.Spawn(*marbleTemplate, &model->GetTransform());

    pool.Return(model);
    // The one child left is the template's own part. The marble spawned under the model has been
    // taken out, otherwise the next model would come back with it attached.
    EXPECT_EQ(model->GetTransform().ChildCount(), 1);
    // The marble was never returned by itself, yet it is ready in its own template's list because
    // returning the model returned it too.
    EXPECT_EQ(pool.Spawn(*marbleTemplate, &parent->GetTransform()), marble);
    EXPECT_EQ(pool.Spawn(*templ, nullptr), model);
    EXPECT_EQ(marble->GetTransform().Parent(), &parent->GetTransform());
}

TEST_F(PoolTest, ReusedCopyKeepsItsRegistrations) {
    GameObject* marble = ChildOf(templ);
    marble->SetLayer(3);
    marble->AddComponent<engine::Collider>();
    auto* counter = marble->AddComponent<Counter>();
    // The mask 1 << 3 matches the layer set on the part above, so change both together. The ray
    // runs along the z axis from -10, and a hit counts only when it is the expected object.
    const auto castHits = [](const GameObject* expected) {
        engine::RaycastHit hit;
        const bool found = engine::Physics::Raycast({glm::vec3(0, 0, -10), glm::vec3(0, 0, 1)}, 100, 1 << 3, hit);
        return found && hit.gameObject == expected;
    };
    for (int life = 0; life < 3; ++life) {
        SCOPED_TRACE(life);
        GameObject* copy = pool.Spawn(*templ, nullptr);
        // The template's own place at (1, 2, 3) is off the line of the ray, so the copy is moved
        // to the origin first.
        copy->GetTransform().SetLocalPosition(glm::vec3(0));
        GameObject* part = ChildOf(copy);
        Counter* live = part->GetComponent<Counter>();
        // Found through its new ids: by handle, by ray cast, by the frame's update.
        EXPECT_EQ(Handle<GameObject>(part).Get(), part);
        EXPECT_EQ(ObjectTable::Resolve(live->Id()), live);
        EXPECT_TRUE(castHits(part));
        // The count carries over from one life to the next, so each round measures against its own
        // start.
        const int before = live->updates;
        Frame();
        EXPECT_EQ(live->updates, before + 1);
        pool.Return(copy);
        // Parked, the part has to be gone from both the ray casts and the updates, not just marked
        // inactive.
        EXPECT_FALSE(castHits(part));
        Frame();
        EXPECT_EQ(live->updates, before + 1);
    }
    EXPECT_EQ(counter->updates, 0);
}

TEST_F(PoolTest, DroppedCopiesGoAndTheTemplateBuildsAFreshOne) {
    GameObject* copy = pool.Spawn(*templ, nullptr);
    pool.Return(copy);
    // Taken after the return, since the return would make an earlier handle stale by itself. That
    // way its going false shows that the drop destroyed the copy.
    const Handle<GameObject> parked(copy);
    pool.DropCopiesOf(*templ);
    EXPECT_FALSE(parked);
    GameObject* fresh = pool.Spawn(*templ, nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->ActiveInHierarchy());
    pool.Return(fresh);
    // Dropping the copies leaves the template usable: the fresh copy parks and comes back as
    // usual.
    EXPECT_EQ(pool.Spawn(*templ, nullptr), fresh);
}

TEST_F(PoolTest, ATakenTemplateIsSpawnedItselfAndGoesWhenReturned) {
    auto* linker = templ->AddComponent<Linker>();
    linker->partner = templ->GetComponent<RecordingProbe>();
    linker->child = ChildOf(templ);
    const Handle<GameObject> asTemplate(templ);

    // No copy is built: the template itself becomes the live object. It suits a model shown once,
    // since no template is left afterwards to build another from.
    GameObject* spawned = pool.SpawnTaking(*templ, &parent->GetTransform());
    EXPECT_EQ(spawned, templ);
    EXPECT_FALSE(asTemplate) << "handles to the template must not find the model on show";
    EXPECT_FALSE(spawned->IsTemplate());
    EXPECT_TRUE(spawned->ActiveInHierarchy());
    EXPECT_EQ(spawned->GetTransform().Parent(), &parent->GetTransform());
    EXPECT_EQ(spawned->Scene(), world.ActiveScene());
    // The template had run no hooks before this, so its Awake and OnEnable come now, object by
    // object with the root first.
    EXPECT_THAT(log, ElementsAre("root.Awake", "root.OnEnable", "part.Awake", "part.OnEnable"));
    // Taking changes the ids as well, so the links inside have to be remapped even though nothing
    // was cloned.
    EXPECT_EQ(linker->partner.Get(), spawned->GetComponent<RecordingProbe>());
    EXPECT_EQ(linker->child.Get(), ChildOf(spawned));
    Frame();
    EXPECT_THAT(log, Contains("part.Update"));

    // LiveCount covers components as well as objects: root, part, two probes and the linker make
    // five. With its template gone the object is destroyed on return instead of parked.
    const std::size_t live = ObjectTable::LiveCount();
    const Handle<GameObject> shown(spawned);
    pool.Return(spawned);
    EXPECT_FALSE(shown);
    EXPECT_EQ(ObjectTable::LiveCount(), live - 5) << "two objects and their three components";
}

TEST_F(PoolTest, PooledCopySurvivesASceneLoad) {
    Handle<GameObject> sceneParent;
    world.RegisterScene(0, "Loading", [&] { sceneParent = GameObject::Create("SceneParent"); });
    world.RegisterScene(1, "Game", [] {});
    world.LoadScene(0);
    // Spawned under an object of the scene that is about to go, to show that returning the copy
    // frees it from that parent's fate.
    GameObject* copy = pool.Spawn(*templ, &sceneParent->GetTransform());
    pool.Return(copy);
    Handle<GameObject> parked(copy);

    world.LoadScene(1);
    EXPECT_FALSE(sceneParent);
    ASSERT_TRUE(parked);
    EXPECT_FALSE(copy->ActiveInHierarchy());
    EXPECT_EQ(pool.Spawn(*templ, nullptr), copy);
    // A reused copy belongs to the scene active at the spawn, not to the one in which it was
    // built.
    EXPECT_EQ(copy->Scene(), 1);
    EXPECT_TRUE(copy->ActiveInHierarchy());
}

} // namespace
