// Dichromat simulation and CIE76 differences against published values; separated palettes for every catalogue model.
#include "view/ColourVision.h"

#include "../catalogue/CatalogueTestSupport.h"
#include "catalogue/CatalogueContent.h"
#include "catalogue/DataAsset.h"
#include "core/ModelController.h"
#include "core/PartTheModel.h"
#include "core/TypeModel.h"
#include "view/ColourBlindAid.h"

#include <set>

namespace {

using mt::ColourAid;
using mt::ColourVision;
using mt::Deficiency;

constexpr Deficiency kAll[] = {Deficiency::Deuteranopia, Deficiency::Protanopia, Deficiency::Tritanopia};

void ExpectNear(glm::vec3 got, glm::vec3 want, float tolerance) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

TEST(ColourVisionTest, LabMatchesReferenceValues) {
    ExpectNear(ColourVision::ToLab({1, 1, 1}), {100.0f, 0.0f, 0.0f}, 0.05f);
    ExpectNear(ColourVision::ToLab({1, 0, 0}), {53.24f, 80.09f, 67.20f}, 0.05f);
    ExpectNear(ColourVision::ToLab({0, 0, 1}), {32.30f, 79.19f, -107.86f}, 0.05f);
    EXPECT_NEAR(ColourVision::DeltaE76({0, 0, 0}, {1, 1, 1}), 100.0f, 0.05f);
}

struct Reference {
    Deficiency deficiency;
    glm::vec3 redSeenAs; // pure red through the published matrix, clamped, back to sRGB
};

TEST(ColourVisionTest, SimulationUsesThePublishedMatricesInTheirOrientation) {
    for (const Reference& r : {Reference{Deficiency::Deuteranopia, {0.6401f, 0.5658f, 0.0f}},
                               Reference{Deficiency::Protanopia, {0.4266f, 0.3727f, 0.0f}},
                               Reference{Deficiency::Tritanopia, {1.0f, 0.0f, 0.0584f}}}) {
        ExpectNear(ColourVision::Simulate({1, 0, 0}, r.deficiency), r.redSeenAs, 2e-3f);
        // Each row sums to one: greys are seen as they are.
        ExpectNear(ColourVision::Simulate(glm::vec3(0.5f), r.deficiency), glm::vec3(0.5f), 2e-3f);
    }
    // The classic confusions: red against green for the red-green types, blue against green
    // for tritanopia, are much smaller than everyone else sees them.
    const glm::vec3 red{0.85f, 0.25f, 0.2f}, green{0.45f, 0.55f, 0.2f};
    EXPECT_LT(ColourVision::SimulatedDeltaE(red, green, Deficiency::Deuteranopia),
              0.3f * ColourVision::DeltaE76(red, green));
}

TEST(ColourVisionTest, SeparationPushesCrowdedColoursApartAndLeavesTheOthersAlone) {
    // A pink and a grey a deuteranope cannot tell apart (two of the game's own), and a blue far from both.
    const std::vector<glm::vec3> palette{{0.902f, 0.208f, 0.545f}, {0.541f, 0.541f, 0.541f}, {0.1f, 0.2f, 0.9f}};
    ASSERT_LT(ColourVision::SimulatedDeltaE(palette[0], palette[1], Deficiency::Deuteranopia), 5.0f);
    const auto separated = ColourVision::Separate(palette, Deficiency::Deuteranopia);
    ASSERT_EQ(separated.size(), palette.size());
    EXPECT_GE(ColourVision::SmallestDifference(separated, Deficiency::Deuteranopia), ColourVision::kSeparation);
    EXPECT_EQ(separated[2], palette[2]);
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_LT(ColourVision::DeltaE76(separated[i], palette[i]), 25.0f) << "still the colour it was";
    EXPECT_EQ(ColourVision::Separate(palette, Deficiency::Deuteranopia), separated) << "the same every time";
}

// The real palette and models, as the game loads them.
class CataloguePaletteTest : public mt::testing::CatalogueWorld {};

TEST_F(CataloguePaletteTest, EveryModelsColoursStayApartUnderEachPaletteAid) {
    ASSERT_TRUE(mt::CatalogueContent::RegisterCatalogue(mt::CatalogueContent::FindContentDir(nullptr)));
    mt::DataAsset& asset = *mt::DataAsset::Shared();
    const std::vector<engine::MaterialRef> base = asset.listMaterials;
    const std::vector<std::string> names = [&] {
        std::vector<std::string> out;
        for (const auto& m : base)
            out.push_back(m->name);
        return out;
    }();
    std::map<Deficiency, int> crowdedWithout;
    for (const ColourAid aid : {ColourAid::Deuteranopia, ColourAid::Protanopia, ColourAid::Tritanopia}) {
        const Deficiency deficiency = *mt::ViewAidPrefs::DeficiencyOf(aid);
        mt::ColourBlindAid::ApplyPalette(asset, base, aid);
        ASSERT_EQ(asset.listMaterials.size(), base.size());
        for (std::size_t n = 0; n < base.size(); ++n)
            EXPECT_EQ(asset.listMaterials[n]->name, names[n]) << "numbers keep their names";
        for (int value = 0; value < mt::kTypeModelCount; ++value) {
            const auto type = static_cast<mt::TypeModel>(value);
            SCOPED_TRACE(mt::TypeModelName(type));
            const auto* model = engine::Resources::Load<mt::ModelController>("PrefabModel/" + mt::TypeModelName(type));
            ASSERT_NE(model, nullptr);
            std::set<int> numbers;
            for (const auto& part : model->PartTheModelList)
                for (const auto& marble : part->MarblesList)
                    numbers.insert(marble->Number);
            std::vector<glm::vec3> shown, own;
            for (int n : numbers) {
                shown.emplace_back(asset.listMaterials.at(static_cast<std::size_t>(n))->color);
                own.emplace_back(base.at(static_cast<std::size_t>(n))->color);
            }
            EXPECT_GE(ColourVision::SmallestDifference(shown, deficiency), ColourVision::kNeeded);
            if (ColourVision::SmallestDifference(own, deficiency) < ColourVision::kNeeded) ++crowdedWithout[deficiency];
        }
    }
    // Without the aid some models do have colours too close for each type: the check bites.
    for (const Deficiency d : kAll)
        EXPECT_GT(crowdedWithout[d], 0);
    mt::ColourBlindAid::ApplyPalette(asset, base, ColourAid::Off);
    EXPECT_EQ(asset.listMaterials, base) << "off gives back the very same materials";
}

} // namespace
