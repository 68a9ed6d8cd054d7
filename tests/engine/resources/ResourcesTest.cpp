// Loading by path: templates and assets built once per World, missing paths logged.
#include "engine/resources/Resources.h"
#include "support/LogCapture.h"

#include "engine/core/Log.h"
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

class ModelMarker : public engine::Cloneable<ModelMarker> {
public:
    void Awake() override { woke = true; }
    bool woke = false;
};

struct Catalogue {
    int models = 0;
};

class ResourcesTest : public ::testing::Test {
protected:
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
    ~ResourcesTest() override { Resources::Clear(); }

    World world;
    int templatesBuilt = 0;
    int assetsBuilt = 0;
};

TEST_F(ResourcesTest, TemplatesAndAssetsAreBuiltOnceAndOutliveSceneLoads) {
    GameObject* cat = Resources::Load("PrefabModel/Cat");
    ASSERT_NE(cat, nullptr);
    EXPECT_TRUE(cat->IsTemplate());
    EXPECT_EQ(Resources::Load<ModelMarker>("PrefabModel/Cat"), cat->GetComponent<ModelMarker>());
    EXPECT_FALSE(cat->GetComponent<ModelMarker>()->woke);
    auto catalogue = Resources::LoadAsset<Catalogue>("Data/DataModel");
    ASSERT_NE(catalogue, nullptr);
    EXPECT_EQ(catalogue->models, 3);

    world.RegisterScene(1, "Game", [] {});
    world.LoadScene(1);
    EXPECT_EQ(Resources::Load("PrefabModel/Cat"), cat);
    EXPECT_EQ(Resources::LoadAsset<Catalogue>("Data/DataModel"), catalogue);
    EXPECT_EQ(templatesBuilt, 1);
    EXPECT_EQ(assetsBuilt, 1);
    EXPECT_EQ(world.Find("Cat"), nullptr);
}

TEST_F(ResourcesTest, MissingPathIsLoggedAndGivesNull) {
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
    Resources::RegisterTemplate("Services", []() -> GameObject* { throw std::runtime_error("no services"); });
    Resources::RegisterTemplate("MiddleToRotate", [] { return static_cast<GameObject*>(nullptr); });
    EXPECT_EQ(Resources::Load("Services"), nullptr);
    EXPECT_THAT(captured.Text(), HasSubstr("building path 'Services' failed: no services"));
    EXPECT_EQ(Resources::Load("MiddleToRotate"), nullptr);
    EXPECT_THAT(captured.Text(), HasSubstr("the factory for path 'MiddleToRotate' made nothing"));
    Resources::RegisterTemplate("Data/DataAsset", [] { return GameObject::CreateTemplate("Empty"); });
    EXPECT_EQ(Resources::Load<ModelMarker>("Data/DataAsset"), nullptr);
    EXPECT_THAT(captured.Text(), HasSubstr("the template at path 'Data/DataAsset' has no component"));
}

TEST_F(ResourcesTest, EachWorldBuildsItsOwn) {
    ASSERT_NE(Resources::Load("PrefabModel/Cat"), nullptr);
    {
        World next;
        GameObject* cat = Resources::Load("PrefabModel/Cat");
        ASSERT_NE(cat, nullptr);
        EXPECT_EQ(next.Roots().size(), 1u);
        EXPECT_EQ(Resources::Load("PrefabModel/Cat"), cat);
        Resources::LoadAsset<Catalogue>("Data/DataModel");
    }
    EXPECT_EQ(templatesBuilt, 2);
    EXPECT_EQ(assetsBuilt, 1);
    Resources::Load("PrefabModel/Cat");
    EXPECT_EQ(templatesBuilt, 2);
}

TEST_F(ResourcesTest, DestroyedTemplateIsBuiltAgain) {
    GameObject::DestroyImmediate(Resources::Load("PrefabModel/Cat"));
    EXPECT_NE(Resources::Load("PrefabModel/Cat"), nullptr);
    EXPECT_EQ(templatesBuilt, 2);
}

} // namespace
