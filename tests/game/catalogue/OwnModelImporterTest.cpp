// The own-model rules: merging, parts by height or by model, hollowing, colour mapping and merges, pictures, refusals.
#include "catalogue/OwnModelImporter.h"

#include "CatalogueTestSupport.h"
#include "catalogue/ModelGrid.h"
#include "catalogue/ModelImporter.h"
#include "core/ModelController.h"
#include "core/PartTheModel.h"

#include <gmock/gmock.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>

namespace {

namespace fs = std::filesystem;
using engine::VoxVoxel;
using mt::OwnModelImport;
using mt::OwnModelImporter;
using mt::testing::VoxPart;
using mt::testing::VoxSceneOf;
using ::testing::HasSubstr;

// 4 x 4 x 4 colour cube (number 0 the neutral grey): every source colour the tests use is one
// of these exactly, so the mapping is known.
std::vector<std::uint32_t> CubePalette() {
    std::vector<std::uint32_t> palette{0x808080};
    for (std::uint32_t r = 0; r < 4; ++r)
        for (std::uint32_t g = 0; g < 4; ++g)
            for (std::uint32_t b = 0; b < 4; ++b)
                palette.push_back((r * 85) << 16 | (g * 85) << 8 | (b * 85));
    return palette;
}

// Palette index i of the .vox written by the tests is cube colour i (i = 1..64).
engine::VoxScene CubeScene(std::vector<engine::VoxModel> models) {
    engine::VoxScene scene = VoxSceneOf(std::move(models));
    const auto palette = CubePalette();
    for (std::size_t i = 1; i < palette.size(); ++i) {
        const std::uint32_t rgb = palette[i];
        scene.palette[i] = 0xFF000000u | (rgb & 0xFFu) << 16 | (rgb & 0xFF00u) | (rgb >> 16 & 0xFFu);
    }
    return scene;
}

OwnModelImport Import(const engine::VoxScene& scene) {
    return OwnModelImporter::FromVox(engine::VoxFile::Write(scene), CubePalette());
}

// A one-voxel-thick wall (nothing hidden): width along x, height along the file's z (up).
engine::VoxModel Wall(int width, int height, std::uint8_t colour = 1) {
    std::vector<VoxVoxel> voxels;
    for (int z = 0; z < height; ++z)
        for (int x = 0; x < width; ++x)
            voxels.push_back({std::uint8_t(x), 0, std::uint8_t(z), colour});
    return VoxPart({width, 1, height}, voxels);
}

engine::VoxModel Cube(int side, glm::ivec3 translation = glm::ivec3(0), std::uint8_t colour = 1) {
    std::vector<VoxVoxel> voxels;
    for (int z = 0; z < side; ++z)
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                voxels.push_back({std::uint8_t(x), std::uint8_t(y), std::uint8_t(z), colour});
    return VoxPart({side, side, side}, voxels, translation);
}

// Game-grid heights (y) of a part's voxels: file z.
std::pair<int, int> Heights(const engine::VoxModel& part) {
    int lo = 1 << 30, hi = -(1 << 30);
    for (const VoxVoxel& v : part.voxels) {
        const int y = static_cast<int>(mt::ModelImporter::GridPosition(part, v).y);
        lo = std::min(lo, y);
        hi = std::max(hi, y);
    }
    return {lo, hi};
}

std::set<int> NumbersOf(const engine::VoxModel& part) {
    std::set<int> numbers;
    for (const VoxVoxel& v : part.voxels)
        numbers.insert(v.colorIndex);
    return numbers;
}

std::size_t MarblesOf(const OwnModelImport& result) {
    std::size_t n = 0;
    for (const auto& part : result.scene->models)
        n += part.voxels.size();
    return n;
}

TEST(OwnModelImporter, OneModelIsCutIntoBalancedHeightBandsLowestFirst) {
    struct Case {
        int width, height;
        std::size_t parts;
    };
    // 3 bands at least, one more per thousand marbles, 12 at most.
    for (const Case c : {Case{10, 40, 3}, Case{50, 100, 5}, Case{60, 250, 12}}) {
        const OwnModelImport result = Import(CubeScene({Wall(c.width, c.height)}));
        ASSERT_TRUE(result.scene) << result.error;
        const auto& parts = result.scene->models;
        ASSERT_EQ(parts.size(), c.parts) << c.width << "x" << c.height;
        EXPECT_EQ(MarblesOf(result), std::size_t(c.width * c.height));
        const double even = double(c.width * c.height) / double(c.parts);
        int nextLayer = -c.height / 2; // the file centres a model on its box
        for (const auto& part : parts) {
            const auto [lo, hi] = Heights(part);
            EXPECT_EQ(lo, nextLayer) << "bands are contiguous, lowest first";
            nextLayer = hi + 1;
            // A band is whole layers, so it can be off the even share by at most one layer.
            EXPECT_LE(std::abs(double(part.voxels.size()) - even), double(c.width)) << c.width << "x" << c.height;
        }
        EXPECT_EQ(nextLayer, c.height - c.height / 2);
    }
}

TEST(OwnModelImporter, SeveralModelsAreMergedWithTheirTranslationsEachAPartLowestFirst) {
    // File order: top, bottom, middle; the file's z is up.
    const OwnModelImport result =
        Import(CubeScene({Cube(2, {0, 0, 20}, 3), Cube(2, {5, 0, 0}, 1), Cube(2, {0, 0, 10}, 2)}));
    ASSERT_TRUE(result.scene) << result.error;
    const auto& parts = result.scene->models;
    ASSERT_EQ(parts.size(), 3u);
    const std::pair<int, int> expected[] = {{-1, 0}, {9, 10}, {19, 20}}; // a 2-box is centred at 1
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Heights(parts[i]), expected[i]) << "part " << i;
        EXPECT_EQ(NumbersOf(parts[i]), std::set<int>{int(i) + 1}) << "each model keeps its colour";
        EXPECT_EQ(parts[i].voxels.size(), 8u);
    }
    // The bottom cube moved 5 across: its voxels stand at x 4 and 5 in the game's grid.
    std::set<long long> xs;
    for (const VoxVoxel& v : parts[0].voxels)
        xs.insert(mt::ModelImporter::GridPosition(parts[0], v).x);
    EXPECT_EQ(xs, (std::set<long long>{4, 5}));
}

TEST(OwnModelImporter, AModelWithMoreThanTenColoursIsCutByHeightBeforeAnyColourIsMerged) {
    // Two models; the second has 16 colours on 2 layers of 8 each: cut in two, nothing merged.
    std::vector<VoxVoxel> striped;
    for (int z = 0; z < 2; ++z)
        for (int x = 0; x < 8; ++x)
            striped.push_back({std::uint8_t(x), 0, std::uint8_t(z), std::uint8_t(1 + z * 8 + x)});
    const OwnModelImport result = Import(CubeScene({Cube(1, {0, 0, -10}), VoxPart({8, 1, 2}, striped)}));
    ASSERT_TRUE(result.scene) << result.error;
    ASSERT_EQ(result.scene->models.size(), 3u);
    EXPECT_EQ(NumbersOf(result.scene->models[1]).size(), 8u);
    EXPECT_EQ(NumbersOf(result.scene->models[2]).size(), 8u);
    EXPECT_TRUE(result.merges.empty());
}

TEST(OwnModelImporter, ASolidCubePlaysAsItsShell) {
    const OwnModelImport result = Import(CubeScene({Cube(20)}));
    ASSERT_TRUE(result.scene) << result.error;
    EXPECT_EQ(result.marbles, 2168); // 20^3 - 18^3
    EXPECT_EQ(result.dropped, 5832);
    EXPECT_EQ(MarblesOf(result), 2168u);
    EXPECT_THAT(result.Report(), HasSubstr("2,168 marbles (5,832 interior voxels dropped)"));
}

TEST(OwnModelImporter, FortyColoursInOnePartAreMergedToTenNearestPairsFirst) {
    // One layer (it cannot be cut by height) of 40 colours, in a file of two models.
    std::vector<VoxVoxel> layer;
    for (int x = 0; x < 40; ++x)
        layer.push_back({std::uint8_t(x), 0, 0, std::uint8_t(1 + x)});
    const OwnModelImport result = Import(CubeScene({VoxPart({40, 1, 1}, layer), Cube(1, {0, 0, 5})}));
    ASSERT_TRUE(result.scene) << result.error;
    const auto& parts = result.scene->models;
    ASSERT_EQ(parts.size(), 2u);
    const std::set<int> numbers = NumbersOf(parts[0]);
    EXPECT_EQ(numbers.size(), 10u);
    for (int n : numbers)
        EXPECT_TRUE(n >= 1 && n <= 40) << "a merge keeps one of the part's own numbers: " << n;
    EXPECT_EQ(parts[0].voxels.size(), 40u) << "merging recolours, it drops nothing";
    ASSERT_EQ(result.merges.size(), 1u);
    EXPECT_THAT(result.merges[0], HasSubstr("part 1: 40 colours merged into 10"));
    // And a one-model file with 40 colours in a band: every band ends with at most ten.
    const OwnModelImport single = Import(CubeScene({VoxPart({40, 1, 1}, layer)}));
    ASSERT_TRUE(single.scene) << single.error;
    for (const auto& part : single.scene->models)
        EXPECT_LE(NumbersOf(part).size(), 10u);
}

TEST(OwnModelImporter, ColoursTakeTheNearestPaletteColourByDeltaE) {
    // Colour numbers of the 4x4x4 cube: 1 + r*16 + g*4 + b with channels in steps of 85.
    struct Case {
        std::uint32_t rgb;
        int number;
    } cases[] = {{0xF01010, 1 + 3 * 16}, {0x000000, 1}, {0x50AA00, 1 + 1 * 16 + 2 * 4}, {0xFEFEFE, 64}};
    std::vector<mt::SourceVoxel> voxels;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        voxels.push_back({{int(i) * 2, 0, 0}, cases[i].rgb, 0});
    const OwnModelImport result = OwnModelImporter::FromVoxels(voxels, false, CubePalette());
    ASSERT_TRUE(result.scene) << result.error;
    std::map<long long, int> byX;
    for (const auto& part : result.scene->models)
        for (const VoxVoxel& v : part.voxels)
            byX[mt::ModelImporter::GridPosition(part, v).x] = v.colorIndex;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(byX[long(i) * 2], cases[i].number) << std::hex << cases[i].rgb;
}

TEST(OwnModelImporter, APictureIsOneMarblePerPixelTwoDeepWithFewColoursAndRowsFromTheBottom) {
    // 128 x 64: halves to 64 x 32. A colour gradient (many colours), with the top-left quarter clear.
    const int w = 128, h = 64;
    std::vector<std::uint8_t> rgba(std::size_t(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &rgba[std::size_t((y * w + x) * 4)];
            p[0] = std::uint8_t(x * 2);
            p[1] = std::uint8_t(y * 4);
            p[2] = std::uint8_t(255 - x);
            p[3] = (x < w / 2 && y < h / 2) ? 0 : 255;
        }
    std::vector<std::uint8_t> bytes;
    const auto append = [](void* out, void* data, int size) {
        auto* to = static_cast<std::vector<std::uint8_t>*>(out);
        to->insert(to->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
    };
    ASSERT_NE(stbi_write_png_to_func(append, &bytes, w, h, 4, rgba.data(), w * 4), 0);
    const OwnModelImport result = OwnModelImporter::FromPicture(bytes, CubePalette());
    ASSERT_TRUE(result.scene) << result.error;
    EXPECT_EQ(result.marbles, (64 * 32 - 32 * 16) * 2);
    EXPECT_EQ(result.dropped, 0);
    std::set<int> all;
    int nextRow = 0;
    for (const auto& part : result.scene->models) {
        const auto [lo, hi] = Heights(part);
        EXPECT_EQ(lo, nextRow);
        nextRow = hi + 1;
        EXPECT_LE(NumbersOf(part).size(), 10u);
        for (int n : NumbersOf(part))
            all.insert(n);
        std::set<long long> depths;
        for (const VoxVoxel& v : part.voxels)
            depths.insert(mt::ModelImporter::GridPosition(part, v).z);
        EXPECT_EQ(depths.size(), 2u);
    }
    EXPECT_EQ(nextRow, 32);
    EXPECT_LE(all.size(), 24u);
    EXPECT_GT(all.size(), 4u) << "a gradient keeps several colours";
    EXPECT_GE(result.scene->models.size(), 3u);
}

class OwnModelTemplate : public mt::testing::CatalogueWorld {
protected:
    OwnModelTemplate() { RegisterPalette(); }
};

TEST_F(OwnModelTemplate, ThePreparedModelGoesThroughTheCatalogueTemplatePath) {
    std::vector<std::uint32_t> greys; // the test materials asset: grey ramp of kPaletteSize
    for (std::uint32_t n = 0; n < kPaletteSize; ++n)
        greys.push_back((n * 2) * 0x010101u);
    std::vector<mt::SourceVoxel> voxels;
    for (int y = 0; y < 30; ++y)
        voxels.push_back({{0, y, 0}, (std::uint32_t(y % 15) + 1) * 2 * 0x010101u, 0});
    const OwnModelImport result = OwnModelImporter::FromVoxels(voxels, false, greys);
    ASSERT_TRUE(result.scene) << result.error;
    std::string error;
    engine::GameObject* root = mt::ModelImporter::Build(*result.scene, mt::TypeModel::Heart, &error);
    ASSERT_NE(root, nullptr) << error;
    const auto* model = root->GetComponent<mt::ModelController>();
    ASSERT_EQ(model->PartTheModelList.size(), 3u);
    std::size_t marbles = 0;
    for (const auto& part : model->PartTheModelList)
        marbles += part->MarblesList.size();
    EXPECT_EQ(marbles, 30u);
}

// A catalogue model keeps its marbles' voxel places in its template, whatever box the file
// gives it, so saved progress can be matched by place when the file changes.
TEST_F(OwnModelTemplate, ATemplateKnowsEachMarblesVoxelPlaceHoweverTheBoxGrew) {
    const std::vector<VoxVoxel> voxels = {{0, 0, 0, 1}, {1, 0, 0, 2}, {1, 0, 1, 3}};
    std::vector<VoxVoxel> grown = voxels;
    grown.push_back({5, 3, 7, 4});
    std::string error;
    // The grown box is 8 x 4 x 8 and its translation keeps the old voxels where they were.
    const auto* small =
        mt::ModelImporter::Build(VoxSceneOf({VoxPart({2, 1, 2}, voxels, {1, 0, 1})}), mt::TypeModel::Car, &error);
    const auto* big =
        mt::ModelImporter::Build(VoxSceneOf({VoxPart({8, 4, 8}, grown, {4, 2, 4})}), mt::TypeModel::Car, &error);
    ASSERT_TRUE(small && big) << error;
    const auto cellsOf = [](const engine::GameObject* root) {
        const auto* model = root->GetComponent<mt::ModelController>();
        std::set<std::tuple<int, int, int, int>> cells;
        for (const auto& [slot, list] : root->GetComponent<mt::ModelGrid>()->LayoutOf(*model))
            for (const auto& c : list)
                cells.insert({c.position.x, c.position.y, c.position.z, c.number});
        return cells;
    };
    const auto before = cellsOf(small), after = cellsOf(big);
    EXPECT_EQ(before, (std::set<std::tuple<int, int, int, int>>{{0, 0, 0, 1}, {1, 0, 0, 2}, {1, 1, 0, 3}}));
    EXPECT_EQ(after.size(), 4u);
    EXPECT_TRUE(std::includes(after.begin(), after.end(), before.begin(), before.end()));
}

// Every refusal names the file and what is wrong, and builds nothing.
TEST(OwnModelImporter, RefusalsSayWhatIsWrong) {
    const fs::path dir = fs::temp_directory_path() / ("mt-own-import-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::vector<std::uint8_t> good = engine::VoxFile::Write(CubeScene({Cube(3)}));
    // 4 sheets of 256 x 256 with air between them: all of it shows, 262,144 marbles.
    std::vector<VoxVoxel> sheets;
    for (int z = 0; z < 8; z += 2)
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                sheets.push_back({std::uint8_t(x), std::uint8_t(y), std::uint8_t(z), 1});
    engine::VoxScene emptyScene = CubeScene({});
    struct Case {
        std::string name;
        std::vector<std::uint8_t> bytes;
        std::string message;
    };
    // A small picture whose header claims 10,000 x 5,000 pixels.
    std::vector<std::uint8_t> huge;
    const std::uint8_t pixel[4] = {1, 2, 3, 255};
    stbi_write_png_to_func(
        [](void* out, void* data, int size) {
            auto* to = static_cast<std::vector<std::uint8_t>*>(out);
            to->insert(to->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
        },
        &huge, 1, 1, 4, pixel, 4);
    const std::uint8_t size[8] = {0, 0, 0x27, 0x10, 0, 0, 0x13, 0x88}; // IHDR width and height
    std::copy(std::begin(size), std::end(size), huge.begin() + 16);
    std::vector<std::uint8_t> wrongMagic = good;
    wrongMagic[0] = 'B';
    const std::vector<Case> cases = {
        {"magic.vox", wrongMagic, "bad magic at byte 0: not a .vox file (expected 'VOX ')"},
        {"cut.vox", std::vector<std::uint8_t>(good.begin(), good.begin() + long(good.size() / 2)), "truncated"},
        {"none.vox", engine::VoxFile::Write(emptyScene), "holds no model"},
        {"blank.vox", engine::VoxFile::Write(CubeScene({VoxPart({4, 4, 4}, {})})), "holds no voxels"},
        {"zero.vox", {}, "the file is empty"},
        {"big.vox", engine::VoxFile::Write(CubeScene({VoxPart({256, 256, 8}, sheets)})),
         "262,144 marbles after hollowing, more than the limit of 200,000"},
        {"photo.png", {0x89, 'P', 'N', 'G', 1, 2, 3}, "not a picture that can be read"},
        {"huge.png", huge, "the picture is 10000 x 5000 pixels, more than the 40 million a picture may have"},
    };
    for (const Case& c : cases) {
        const fs::path file = dir / c.name;
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()), long(c.bytes.size()));
        const OwnModelImport result = OwnModelImporter::FromFile(file, CubePalette());
        EXPECT_FALSE(result.scene) << c.name;
        EXPECT_THAT(result.error, HasSubstr(file.string() + ": ")) << c.name;
        EXPECT_THAT(result.error, HasSubstr(c.message)) << c.name;
    }
    fs::remove_all(dir);
}

// goxel writes .vox its own way (one merged model, its own palette order): it still imports,
// to the same marbles as the file it was given.
TEST(OwnModelImporter, AFileWrittenByGoxelImports) {
    if (std::system("command -v goxel >/dev/null 2>&1 && command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "goxel or xvfb-run is not installed";
    const fs::path dir = fs::temp_directory_path() / ("mt-goxel-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const engine::VoxScene scene = CubeScene({Cube(4, {0, 0, 0}, 49), Cube(2, {0, 0, 6}, 13)});
    ASSERT_TRUE(engine::VoxFile::WriteFile(dir / "in.vox", scene, nullptr));
    const std::string command =
        "cd '" + dir.string() + "' && timeout 60 xvfb-run -a goxel in.vox -e out.vox >goxel.log 2>&1";
    if (std::system(command.c_str()) != 0 || !fs::exists(dir / "out.vox")) {
        fs::remove_all(dir);
        GTEST_SKIP() << "goxel could not run here (no virtual display)";
    }
    const OwnModelImport mine = OwnModelImporter::FromFile(dir / "in.vox", CubePalette());
    const OwnModelImport theirs = OwnModelImporter::FromFile(dir / "out.vox", CubePalette());
    fs::remove_all(dir);
    ASSERT_TRUE(mine.scene) << mine.error;
    ASSERT_TRUE(theirs.scene) << theirs.error;
    EXPECT_EQ(theirs.marbles, mine.marbles);
    std::multiset<int> a, b;
    for (const auto& part : mine.scene->models)
        for (const VoxVoxel& v : part.voxels)
            a.insert(v.colorIndex);
    for (const auto& part : theirs.scene->models)
        for (const VoxVoxel& v : part.voxels)
            b.insert(v.colorIndex);
    EXPECT_EQ(a, b) << "the same colours, whatever palette order goxel chose";
}

} // namespace
