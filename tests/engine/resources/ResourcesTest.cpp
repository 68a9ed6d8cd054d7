// Loading by path: templates and assets built once per World, missing paths logged.
#include "engine/resources/Resources.h"
#include "support/LogCapture.h"

#include "engine/core/Log.h"
#include "engine/resources/ObjectPool.h"
#include "engine/scene/World.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>

using engine::GameObject;
using engine::Resources;
using engine::World;
using ::testing::HasSubstr;

namespace {

using mttest::LogCapture;

// The flag shows whether Awake ran; a template is built and loaded without it ever being set.
class ModelMarker : public engine::Cloneable<ModelMarker> {
public:
    void Awake() override { woke = true; }
    bool woke = false;
};

// A plain struct with no engine base, as assets are held through shared pointers and need no game
// object.
struct Catalogue {
    int models = 0;
};

class ResourcesTest : public ::testing::Test {
protected:
    // The registrations are static and outlast a test, so any left from elsewhere are cleared
    // first. The factories only count and build when a path is loaded, which is what the two
    // counters measure.
    ResourcesTest() {
        Resources::Clear();
        Resources::RegisterTemplate("PrefabModel/Cat", [this] {
            ++templatesBuilt;
            GameObject* root = GameObject::CreateTemplate("Cat");
            root->AddComponent<ModelMarker>();
            return root;
        });
        Resources::RegisterAsset("Data/DataModel", [this] {
            ++assetsBuilt;
            return std::make_shared<Catalogue>(Catalogue{3});
        });
    }
    // The factories hold a pointer to this fixture, so they must be gone before it is.
    ~ResourcesTest() override { Resources::Clear(); }

    World world;
    int templatesBuilt = 0;
    int assetsBuilt = 0;
};

TEST_F(ResourcesTest, TemplatesAndAssetsAreBuiltOnceAndOutliveSceneLoads) {
    GameObject* cat = Resources::Load("PrefabModel/Cat");
    ASSERT_NE(cat, nullptr);
    EXPECT_TRUE(cat->IsTemplate());
    // The typed load gives the component on the same template root, without building a second one.
    EXPECT_EQ(Resources::Load<ModelMarker>("PrefabModel/Cat"), cat->GetComponent<ModelMarker>());
    EXPECT_FALSE(cat->GetComponent<ModelMarker>()->woke);
    auto catalogue = Resources::LoadAsset<Catalogue>("Data/DataModel");
    ASSERT_NE(catalogue, nullptr);
    EXPECT_EQ(catalogue->models, 3);

    world.RegisterScene(1, "Game", [] {});
    world.LoadScene(1);
    EXPECT_EQ(Resources::Load("PrefabModel/Cat"), cat);
    // Compares the shared pointers, so it is the same asset object and not an equal one made anew.
    EXPECT_EQ(Resources::LoadAsset<Catalogue>("Data/DataModel"), catalogue);
    EXPECT_EQ(templatesBuilt, 1);
    EXPECT_EQ(assetsBuilt, 1);
    // A lookup by name in the world does not find templates, although the world holds them.
    EXPECT_EQ(world.Find("Cat"), nullptr);
}

TEST_F(ResourcesTest, MissingPathIsLoggedAndGivesNull) {
    // Has to exist before the loads, as it gathers the log text they write.
    LogCapture captured;
    EXPECT_EQ(Resources::Load("PrefabModel/Nope"), nullptr);
    EXPECT_THAT(captured.Text(), HasSubstr("Resources.Load: nothing at path 'PrefabModel/Nope'"));
    EXPECT_EQ(Resources::Load<ModelMarker>("MiddleToRotate"), nullptr);
    EXPECT_THAT(captured.Text(), HasSubstr("Resources.Load: nothing at path 'MiddleToRotate'"));
    EXPECT_EQ(Resources::LoadAsset<Catalogue>("Data/DataAsset"), nullptr);
    EXPECT_THAT(captured.Text(), HasSubstr("Resources.Load: nothing at path 'Data/DataAsset'"));
}

TEST_F(ResourcesTest, FactoriesThatFailOrMakeNothingLeaveThePathEmpty) {
    LogCapture captured;
    // An exception from a factory stops at Load, which logs its message and returns null. The
    // return type is spelled out because a lambda that only throws would otherwise return void.
    Resources::RegisterTemplate("Services", []() -> GameObject* { throw std::runtime_error("no services"); });
    Resources::RegisterTemplate("MiddleToRotate", [] { return static_cast<GameObject*>(nullptr); });
    EXPECT_EQ(Resources::Load("Services"), nullptr);
    EXPECT_THAT(captured.Text(), HasSubstr("building path 'Services' failed: no services"));
    EXPECT_EQ(Resources::Load("MiddleToRotate"), nullptr);
    EXPECT_THAT(captured.Text(), HasSubstr("the factory for path 'MiddleToRotate' made nothing"));
    Resources::RegisterTemplate("Data/DataAsset", [] { return GameObject::CreateTemplate("Empty"); });
    // The template is built here, but it lacks the component asked for, so the typed load logs
    // that and gives null.
    EXPECT_EQ(Resources::Load<ModelMarker>("Data/DataAsset"), nullptr);
    EXPECT_THAT(captured.Text(), HasSubstr("the template at path 'Data/DataAsset' has no component"));
}

TEST_F(ResourcesTest, EachWorldBuildsItsOwn) {
    ASSERT_NE(Resources::Load("PrefabModel/Cat"), nullptr);
    {
        // While this second world lives, it is the one the loads go to. The registrations are
        // shared, but what they build is kept per world, so the cat is built once more.
        World next;
        GameObject* cat = Resources::Load("PrefabModel/Cat");
        ASSERT_NE(cat, nullptr);
        // The template is the new world's single root: it counts among the roots even though it is
        // in no scene's play.
        EXPECT_EQ(next.Roots().size(), 1u);
        EXPECT_EQ(Resources::Load("PrefabModel/Cat"), cat);
        Resources::LoadAsset<Catalogue>("Data/DataModel");
    }
    EXPECT_EQ(templatesBuilt, 2);
    // The asset was loaded just once, inside the inner block; the first world never asked for it.
    EXPECT_EQ(assetsBuilt, 1);
    // With the inner world gone the first one is current again and still holds its own cat, so
    // nothing is built.
    Resources::Load("PrefabModel/Cat");
    EXPECT_EQ(templatesBuilt, 2);
}

TEST_F(ResourcesTest, DestroyedTemplateIsBuiltAgain) {
    // The remembered template is gone after this, and Load must notice that instead of handing out
    // a dead pointer.
    GameObject::DestroyImmediate(Resources::Load("PrefabModel/Cat"));
    EXPECT_NE(Resources::Load("PrefabModel/Cat"), nullptr);
    EXPECT_EQ(templatesBuilt, 2);
}

TEST_F(ResourcesTest, IsLoadedTellsWhatTheWorldHolds) {
    // Asking does not load: both paths are registered, yet they count as loaded only after the
    // calls below.
    EXPECT_FALSE(Resources::IsLoaded("PrefabModel/Cat"));
    EXPECT_FALSE(Resources::IsLoaded("Data/DataModel"));
    GameObject* cat = Resources::Load("PrefabModel/Cat");
    Resources::LoadAsset<Catalogue>("Data/DataModel");
    EXPECT_TRUE(Resources::IsLoaded("PrefabModel/Cat"));
    EXPECT_TRUE(Resources::IsLoaded("Data/DataModel"));
    EXPECT_FALSE(Resources::IsLoaded("PrefabModel/Dog"));
    GameObject::DestroyImmediate(cat);
    // The answer follows the template's life, even when it was destroyed directly and not through
    // Unload.
    EXPECT_FALSE(Resources::IsLoaded("PrefabModel/Cat"));
}

TEST_F(ResourcesTest, UnloadDestroysTheTemplateAndItsIdleCopiesAndTheNextLoadBuildsAgain) {
    GameObject* cat = Resources::Load("PrefabModel/Cat");
    engine::ObjectPool& pool = engine::ObjectPool::Instance();
    GameObject* parked = pool.Spawn(*cat);
    GameObject* out = pool.Spawn(*cat);
    pool.Return(parked);
    // Made after parked went back, because the return gives it new ids. An earlier handle to it
    // would already be stale and prove nothing about Unload.
    const engine::Handle<GameObject> templ(cat), idle(parked), playing(out);

    Resources::Unload("PrefabModel/Cat");
    EXPECT_FALSE(templ);
    EXPECT_FALSE(idle);
    EXPECT_FALSE(Resources::IsLoaded("PrefabModel/Cat"));
    // A copy still out plays on; it goes when it comes back, as nothing can spawn it again.
    ASSERT_TRUE(playing);
    EXPECT_TRUE(out->ActiveInHierarchy());
    // With the template unloaded the pool has nothing to keep this copy for, so the return
    // destroys it.
    pool.Return(out);
    EXPECT_FALSE(playing);

    GameObject* again = Resources::Load("PrefabModel/Cat");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(templatesBuilt, 2);
    // Handles compare by identity, so the rebuilt template differs from the old one even if it
    // were to land at the same address.
    EXPECT_NE(engine::Handle<GameObject>(again), templ);
    Resources::Unload("PrefabModel/Cat");
    Resources::Unload("PrefabModel/Cat"); // twice, or never loaded: nothing happens
    Resources::Unload("PrefabModel/Dog");
    EXPECT_EQ(templatesBuilt, 2);
}

TEST_F(ResourcesTest, UnloadMidFrameDestroysTheTemplateAtTheFramesEnd) {
    // Calls Unload and Load from inside a frame's update, where the template cannot be destroyed
    // on the spot.
    struct Unloader : engine::Component {
        void Update() override {
            Resources::Unload("PrefabModel/Cat");
            // Read straight after the unload: the old template must still be there for the rest of
            // the frame.
            stillThere = static_cast<bool>(templ);
            // The path is free at once, so this builds a new template while the old one still
            // waits to be destroyed.
            again = Resources::Load("PrefabModel/Cat");
        }
        engine::Handle<GameObject> templ;
        bool stillThere = false;
        GameObject* again = nullptr;
    };
    auto* unloader = GameObject::Create("Unloader")->AddComponent<Unloader>();
    unloader->templ = Resources::Load("PrefabModel/Cat");
    world.Step(1.0 / 60.0);
    EXPECT_TRUE(unloader->stillThere);
    EXPECT_FALSE(unloader->templ);
    ASSERT_NE(unloader->again, nullptr);
    // The destruction at the frame's end must take the old template and leave the new one
    // registered under the path.
    EXPECT_EQ(Resources::Load("PrefabModel/Cat"), unloader->again);
    EXPECT_EQ(templatesBuilt, 2);
}

} // namespace
