// The .vox importer and the preparation it runs: marble orders, placement, stable ids, rejections.
#include "catalogue/ModelImporter.h"

#include "CatalogueTestSupport.h"
#include "catalogue/DataAsset.h"
#include "core/Marbles.h"
#include "core/ModelController.h"
#include "core/PartTheModel.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <tuple>

namespace {

using engine::GameObject;
using engine::VoxVoxel;
using mt::ModelImporter;
using mt::testing::VoxPart;
using mt::testing::VoxSceneOf;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// A marble as the game sees it once its model stands at rest: where it is in the model and its number.
struct PlacedMarble {
    glm::vec3 position;
    int number;
};

std::vector<PlacedMarble> MarblesOf(const mt::PartTheModel& part) {
    std::vector<PlacedMarble> out;
    const glm::vec3 rest = part.resetVector3;
    for (const auto& marble : part.MarblesList)
        out.push_back({rest + marble->GetTransform().LocalPosition(), marble->Number});
    return out;
}

std::vector<std::vector<PlacedMarble>> MarblesOf(const mt::ModelController& model) {
    std::vector<std::vector<PlacedMarble>> out;
    for (const auto& part : model.PartTheModelList)
        out.push_back(MarblesOf(*part.Get()));
    return out;
}

bool SamePlaces(const std::vector<PlacedMarble>& a, const std::vector<PlacedMarble>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const PlacedMarble& x, const PlacedMarble& y) {
        return x.number == y.number && glm::all(glm::lessThan(glm::abs(x.position - y.position), glm::vec3(1e-5f)));
    });
}

class ModelImporterTest : public mt::testing::CatalogueWorld {
protected:
    ModelImporterTest() { RegisterPalette(); }

    mt::ModelController* Build(const engine::VoxScene& scene, mt::TypeModel type = mt::TypeModel::Train) {
        std::string error;
        GameObject* root = ModelImporter::Build(scene, type, &error);
        EXPECT_NE(root, nullptr) << error;
        return root ? root->GetComponent<mt::ModelController>() : nullptr;
    }

    std::filesystem::path TempFile(const std::string& name) {
        const auto dir = std::filesystem::path(::testing::TempDir()) / "mt-model-importer";
        std::filesystem::create_directories(dir);
        return dir / name;
    }
};

// Six marbles with ties on every axis; each order names them by index. (The two comparisons of
// SetPostion on unturned and half-turned models are covered with the preparation itself.)
struct OrderCase {
    const char* name;
    float modelYaw;
    bool alternative; // SetY instead of SetPostion
    std::vector<int> order;
};

TEST_F(ModelImporterTest, MarbleOrdersFollowTheirComparisons) {
    const glm::vec3 positions[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    const OrderCase cases[] = {
        // Only an exact half turn picks the height-first order: z up, then x down; y ties keep
        // the child order.
        {"model turned a quarter", 90.0f, false, {1, 0, 2, 4, 3, 5}},
        {"model turned nearly half", 179.0f, false, {1, 0, 2, 4, 3, 5}},
        // y up, then z up, then x down.
        {"alternative order", 0.0f, true, {1, 0, 3, 2, 4, 5}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* model = GameObject::Create("Model");
        model->GetTransform().SetLocalEulerAngles({0.0f, c.modelYaw, 0.0f});
        GameObject* partObject = GameObject::Create("Part", &model->GetTransform());
        auto* part = partObject->AddComponent<mt::PartTheModel>();
        for (int i = 0; i < 6; ++i) {
            GameObject* marble = GameObject::Create(std::to_string(i), &partObject->GetTransform());
            marble->GetTransform().SetLocalPosition(positions[i]);
            part->MarblesList.emplace_back(marble->AddComponent<mt::Marbles>());
        }
        c.alternative ? part->SetY() : part->SetPostion();
        std::vector<int> listed, children;
        for (const auto& marble : part->MarblesList)
            listed.push_back(std::stoi(marble->GetGameObject().Name()));
        for (const auto* child : partObject->GetTransform().Children())
            children.push_back(std::stoi(child->GetGameObject().Name()));
        EXPECT_EQ(listed, c.order);
        EXPECT_EQ(children, c.order);
    }
}

// Three parts, each placed by its translation; positions in the file are translation + voxel -
// size / 2 (z up), in the game (x, z, y), centred across and in depth, standing on 0, scaled so
// the longest side (9 cells across) is the standard size. Each part rests at its lowest marble,
// except that a part never rests below the one before it, so the file's order stays the
// colouring order.
TEST_F(ModelImporterTest, MultiPartFileKeepsItsLayoutAndFileOrder) {
    const engine::VoxScene scene = VoxSceneOf({
        VoxPart({3, 1, 1}, {{0, 0, 0, 1}, {1, 0, 0, 2}, {2, 0, 0, 1}}),     // file (-1..1, 0, 0)
        VoxPart({1, 1, 2}, {{0, 0, 0, 3}, {0, 0, 1, 3}}, {5, 2, 3}, "top"), // file (5, 2, 2..3)
        VoxPart({2, 2, 1}, {{1, 1, 0, 4}}, {-3, -1, 1}),                    // file (-3, -1, 1)
    });
    // Game grid: x -3..5 (centre 1), height 0..3, depth -1..2 (centre 0.5). The file's front
    // (low y) ends up at low z, nearest the camera, and its x keeps pointing right.
    const float cell = mt::CatalogueLimits::kStandardSize / 9.0f;
    std::vector<std::vector<PlacedMarble>> expected = {
        {{{-2.0f, 0.0f, -0.5f}, 1}, {{-1.0f, 0.0f, -0.5f}, 2}, {{0.0f, 0.0f, -0.5f}, 1}},
        {{{4.0f, 2.0f, 1.5f}, 3}, {{4.0f, 3.0f, 1.5f}, 3}},
        {{{-4.0f, 1.0f, -1.5f}, 4}},
    };
    for (auto& part : expected)
        for (PlacedMarble& m : part)
            m.position *= cell;
    const float rests[] = {0.0f, 2.0f * cell, 2.0f * cell};
    const mt::ModelController* model = Build(scene);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetGameObject().Name(), "Train");
    EXPECT_EQ(model->type, mt::TypeModel::Train);
    ASSERT_EQ(model->PartCount(), 3);
    const auto marbles = MarblesOf(*model);
    float previousRest = -1.0f;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const mt::PartTheModel* part = model->PartAt(i);
        EXPECT_EQ(part->typePart, static_cast<mt::TypePart>(i));
        EXPECT_EQ(part->GetTransform().GetSiblingIndex(), i);
        EXPECT_FALSE(part->GetGameObject().ActiveSelf());
        EXPECT_GT(part->resetVector3.y, previousRest);
        EXPECT_NEAR(part->resetVector3.y, rests[i], 0.01f);
        previousRest = part->resetVector3.y;
        auto sorted = marbles[static_cast<std::size_t>(i)];
        std::sort(sorted.begin(), sorted.end(), [](const PlacedMarble& a, const PlacedMarble& b) {
            return std::tie(a.position.x, a.position.y, a.position.z) <
                   std::tie(b.position.x, b.position.y, b.position.z);
        });
        EXPECT_TRUE(SamePlaces(sorted, expected[static_cast<std::size_t>(i)]));
        for (const auto& marble : part->MarblesList)
            EXPECT_EQ(marble->GetTransform().LocalScale(), glm::vec3(cell));
    }
    ASSERT_TRUE(model->MiddleToRotate);
    EXPECT_EQ(model->MiddleToRotate->GetTransform().Parent(), &model->GetTransform());
}

// Saved ids are list positions, so they must depend on nothing but where the voxels are.
TEST_F(ModelImporterTest, MarbleOrderIsTheSameOnEveryImportWhateverTheVoxelOrder) {
    auto block = [](glm::ivec3 size, int shift) {
        std::vector<VoxVoxel> voxels;
        for (int z = 0; z < size.z; ++z)
            for (int y = 0; y < size.y; ++y)
                for (int x = 0; x < size.x; ++x)
                    voxels.push_back(
                        {std::uint8_t(x), std::uint8_t(y), std::uint8_t(z), std::uint8_t(1 + (x + y + z + shift) % 4)});
        return voxels;
    };
    const engine::VoxScene scene =
        VoxSceneOf({VoxPart({4, 3, 1}, block({4, 3, 1}, 0)), VoxPart({4, 3, 2}, block({4, 3, 2}, 1), {0, 0, 2})});
    engine::VoxScene shuffled = scene;
    std::mt19937 random(7);
    for (auto& part : shuffled.models)
        std::shuffle(part.voxels.begin(), part.voxels.end(), random);

    const auto* first = Build(scene);
    const auto* second = Build(scene);
    const auto* reordered = Build(shuffled);
    ASSERT_TRUE(first && second && reordered);
    const auto a = MarblesOf(*first), b = MarblesOf(*second), c = MarblesOf(*reordered);
    ASSERT_EQ(a.size(), 2u);
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_TRUE(SamePlaces(a[i], b[i])) << "part " << i;
        EXPECT_TRUE(SamePlaces(a[i], c[i])) << "part " << i;
    }
}

struct RejectCase {
    const char* name;
    engine::VoxScene scene;
    const char* message;
};

std::vector<engine::VoxModel> SingleVoxelParts(int count) {
    std::vector<engine::VoxModel> parts;
    for (int i = 0; i < count; ++i)
        parts.push_back(VoxPart({1, 1, 1}, {{0, 0, 0, 1}}, {i, 0, 0}));
    return parts;
}

TEST_F(ModelImporterTest, BrokenScenesAreRefusedSayingWhatIsWrongWhere) {
    std::vector<VoxVoxel> elevenColours;
    for (std::uint8_t x = 0; x < 11; ++x)
        elevenColours.push_back({x, 0, 0, std::uint8_t(x + 1)});
    const engine::VoxModel base = VoxPart({1, 1, 1}, {{0, 0, 0, 1}});
    const RejectCase cases[] = {
        {"more colours than buckets", VoxSceneOf({VoxPart({11, 1, 1}, elevenColours)}),
         "part 1: 11 colour numbers (1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11), more than the 10 buckets of the bucket row"},
        {"number past the palette", VoxSceneOf({base, VoxPart({2, 1, 1}, {{1, 0, 0, 16}}, {0, 0, 5}, "roof")}),
         "part 2 'roof': colour number 16 at voxel (1, 0, 0) has no palette entry (the palette has numbers 0 to 15)"},
        {"part without voxels", VoxSceneOf({base, VoxPart({1, 1, 1}, {})}), "part 2 has no voxel"},
        {"parts in one place", VoxSceneOf({base, VoxPart({1, 1, 1}, {{0, 0, 0, 2}})}),
         "part 2: voxel (0, 0, 0) stands where part 1 already has a marble"},
        {"one part twice in one place", VoxSceneOf({VoxPart({2, 1, 1}, {{1, 0, 0, 1}, {0, 0, 0, 1}, {1, 0, 0, 2}})}),
         "part 1: voxel (1, 0, 0) stands where the same part already has a marble"},
        // Of two places taken twice, the voxel first in the file is named, with the earliest
        // voxel at its place, wherever the places lie.
        {"the first clash in file order",
         VoxSceneOf({VoxPart({3, 1, 1}, {{2, 0, 0, 1}, {0, 0, 0, 1}}), VoxPart({3, 1, 1}, {{2, 0, 0, 2}}),
                     VoxPart({3, 1, 1}, {{0, 0, 0, 3}, {2, 0, 0, 3}})}),
         "part 2: voxel (2, 0, 0) stands where part 1 already has a marble"},
        {"three in one place",
         VoxSceneOf({base, VoxPart({1, 1, 1}, {{0, 0, 0, 2}}), VoxPart({1, 1, 1}, {{0, 0, 0, 3}})}),
         "part 2: voxel (0, 0, 0) stands where part 1 already has a marble"},
        {"no part", VoxSceneOf({}), "holds no part"},
        {"more parts than slots", VoxSceneOf(SingleVoxelParts(101)), "101 parts, more than the 100 part slots"},
        {"too wide", VoxSceneOf({base, VoxPart({1, 1, 1}, {{0, 0, 0, 1}}, {300, 0, 0})}),
         "the parts together span 301 voxels along the file's x, more than 256"},
    };
    for (const RejectCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(ModelImporter::Build(c.scene, mt::TypeModel::Heart, &error), nullptr);
        EXPECT_EQ(error, c.message);
    }
}

TEST_F(ModelImporterTest, FileProblemsNameTheFile) {
    const engine::VoxScene good = VoxSceneOf({VoxPart({2, 1, 1}, {{0, 0, 0, 1}, {1, 0, 0, 2}})});
    const std::vector<std::uint8_t> bytes = engine::VoxFile::Write(good);
    const auto truncated = TempFile("Truncated.vox");
    std::ofstream(truncated, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size() / 2));
    const auto unpainted = TempFile("Unpainted.vox");
    ASSERT_TRUE(engine::VoxFile::WriteFile(unpainted, VoxSceneOf({VoxPart({1, 1, 1}, {{0, 0, 0, 99}})}), nullptr));
    const auto fine = TempFile("Fine.vox");
    ASSERT_TRUE(engine::VoxFile::WriteFile(fine, good, nullptr));

    std::string error;
    EXPECT_EQ(ModelImporter::Import(truncated, mt::TypeModel::Car, &error), nullptr);
    EXPECT_THAT(error, StartsWith(truncated.string()));
    EXPECT_THAT(error, HasSubstr("truncated"));
    EXPECT_EQ(ModelImporter::Import(TempFile("Missing.vox"), mt::TypeModel::Car, &error), nullptr);
    EXPECT_THAT(error, StartsWith(TempFile("Missing.vox").string()));
    EXPECT_EQ(ModelImporter::Import(unpainted, mt::TypeModel::Car, &error), nullptr);
    EXPECT_EQ(error, unpainted.string() + ": part 1: colour number 99 at voxel (0, 0, 0) has no palette entry "
                                          "(the palette has numbers 0 to 15)");
    GameObject* car = ModelImporter::Import(fine, mt::TypeModel::Car, &error);
    ASSERT_NE(car, nullptr) << error;
    EXPECT_EQ(car->GetComponent<mt::ModelController>()->MarbleCount(), 2);
}

} // namespace
