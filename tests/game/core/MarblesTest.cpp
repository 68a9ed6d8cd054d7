// A marble's colour number from its material name, and its looks.
#include "core/Marbles.h"
#include "catalogue/DataAsset.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshFilter.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "support/FixtureCatalogue.h"

#include <gtest/gtest.h>

using mt::Marbles;

namespace {

// Checks how a marble gets its colour number from its material's name and which material it shows
// as its state changes. The name table calls NumberFromName directly, with the marble's current
// number as second input. The other tests register the fixture catalogue, prepare a marble through
// SetUpCompoment and compare its renderer with the materials of the shared DataAsset.
struct NameCase {
    const char* name;
    int current;
    std::optional<int> number;
};

class MarbleNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(MarbleNameTest, NumberComesFromCharactersOneAndTwo) {
    EXPECT_EQ(Marbles::NumberFromName(GetParam().name, GetParam().current), GetParam().number) << GetParam().name;
}

// Two digits after the first character win whatever the current number is: M12xyz with 3 gives 12.
// A single digit counts while the current number is -1, so M5a gives 5, but with 4 already set it
// gives nothing.
INSTANTIATE_TEST_SUITE_P(Cases, MarbleNameTest,
                         ::testing::Values(NameCase{"M07", -1, 7}, NameCase{"M12", -1, 12}, NameCase{"M12xyz", 3, 12},
                                           NameCase{"M5a", -1, 5}, NameCase{"M5", -1, 5},
                                           NameCase{"M5a", 4, std::nullopt}, NameCase{"Mab", -1, std::nullopt},
                                           NameCase{"M", -1, std::nullopt}, NameCase{"", -1, std::nullopt}));

class MarblesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Resources from an earlier test go first, then the fixture registers its own, and only
        // then can Shared find the asset.
        engine::Resources::Clear();
        mt::FixtureCatalogue::Register();
        asset = mt::DataAsset::Shared();
        ASSERT_NE(asset, nullptr);
    }

    // The material has to be on the renderer before SetUpCompoment, which takes the number from
    // its name. The marble is returned even when preparation fails; the outcome is in prepared.
    Marbles* Prepared(const std::string& materialName) {
        engine::GameObject* object = engine::GameObject::CreateTemplate("Marble");
        auto* renderer = object->AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(std::make_shared<engine::Material>(engine::Material{materialName}));
        auto* marble = object->AddComponent<Marbles>();
        prepared = marble->SetUpCompoment();
        return marble;
    }

    engine::World world;
    mt::DataAsset* asset = nullptr;
    bool prepared = false;
};

TEST_F(MarblesTest, PreparationSetsNumberLayerTagColliderAndNeutralLook) {
    Marbles* marble = Prepared("M07");
    ASSERT_TRUE(prepared);
    const engine::GameObject& object = marble->GetGameObject();
    EXPECT_EQ(marble->Number, 7);
    EXPECT_EQ(object.Layer(), 3);
    EXPECT_TRUE(object.CompareTag("Marbles"));
    auto* collider = object.GetComponent<engine::Collider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->convex);
    EXPECT_EQ(collider->sharedMesh, asset->MeshDefault);
    EXPECT_EQ(object.GetComponent<engine::MeshFilter>()->sharedMesh, asset->MeshDefault);
    // Entry 0 is the neutral look, so a freshly prepared marble does not yet show its colour 7.
    EXPECT_EQ(marble->_renderer->SharedMaterial(), asset->listMaterials[0]);
}

TEST_F(MarblesTest, NameWithoutNumberFailsPreparation) {
    Prepared("Mxx");
    EXPECT_FALSE(prepared);
}

TEST_F(MarblesTest, ColouredAndClaimedMarblesKeepTheirLookWhenBucketsSwitch) {
    Marbles* coloured = Prepared("M03");
    // Gives the marble the material at its own number, 3; the two bucket calls after it must
    // change nothing.
    coloured->ChangeColor(false);
    coloured->ChangeColorChoose();
    coloured->ChangeColorDefault();
    EXPECT_EQ(coloured->_renderer->SharedMaterial(), asset->listMaterials[3]);
    EXPECT_TRUE(coloured->IsColored());

    Marbles* claimed = Prepared("M04");
    claimed->ChangeColorChoose();
    // Claims the marble while it is lit, so the switch back to the default look is ignored, yet it
    // does not count as coloured.
    claimed->UnOnClick();
    claimed->ChangeColorDefault();
    EXPECT_EQ(claimed->_renderer->SharedMaterial(), asset->MaterialWhiteDefault) << "a flight is on its way";
    EXPECT_FALSE(claimed->IsColored());
}

} // namespace
