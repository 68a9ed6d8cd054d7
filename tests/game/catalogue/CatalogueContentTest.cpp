// The real catalogue: the committed models import cleanly, bad files and palettes are named and left out, the listing.
#include "catalogue/CatalogueContent.h"
#include "catalogue/CatalogueLimits.h"
#include "core/Marbles.h"

#include "CatalogueTestSupport.h"
#include "catalogue/DataAsset.h"
#include "catalogue/DataConfig.h"
#include "catalogue/ModelImporter.h"
#include "core/ModelController.h"
#include "core/PartTheModel.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using engine::Resources;
using mt::CatalogueContent;
using mt::testing::LogCapture;
using mt::testing::VoxPart;
using mt::testing::VoxSceneOf;
using ::testing::HasSubstr;

// Registers content folders as the game's catalogue and checks what it then offers, what it logs
// and what the listing prints. One test takes the content folder that the search finds and
// measures each imported model; the others build small folders under the temporary directory, with
// files missing or spoilt on purpose. The usual path is to write a palette and models, call
// RegisterCatalogue, then load the catalogue and the templates through Resources. A faulty model
// costs only that model, while a faulty palette empties the whole list. This helper splits the
// listing so that each model's line can be parsed alone.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// MT_CONTENT_DIR for the length of a test.
class ContentDirVariable {
public:
    explicit ContentDirVariable(const fs::path& dir) {
        // Copied into a string because the pointer from getenv may no longer be valid after
        // setenv. The optional keeps an unset variable apart from an empty one, so the destructor
        // can restore either state.
        if (const char* old = std::getenv(CatalogueContent::kContentDirVariable)) saved_ = old;
        setenv(CatalogueContent::kContentDirVariable, dir.c_str(), 1);
    }
    ~ContentDirVariable() {
        if (saved_) setenv(CatalogueContent::kContentDirVariable, saved_->c_str(), 1);
        else unsetenv(CatalogueContent::kContentDirVariable);
    }
    // A copy would restore the variable a second time, possibly after another test had changed it.
    ContentDirVariable(const ContentDirVariable&) = delete;
    ContentDirVariable& operator=(const ContentDirVariable&) = delete;

private:
    std::optional<std::string> saved_;
};

class CatalogueContentTest : public mt::testing::CatalogueWorld {
protected:
    // A content folder of its own for the test, with a palette of kPaletteSize colours.
    fs::path MakeContentDir(const std::string& palette = mt::testing::PaletteJson(kPaletteSize)) {
        // Each test has a folder named after itself, emptied first so files from an earlier run
        // cannot count. The name of a parameterised test contains a slash and so gives a nested
        // folder, which create_directories handles.
        const fs::path dir = fs::path(::testing::TempDir()) / "mt-catalogue" /
                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir / CatalogueContent::kModelsFolder);
        // The temporary stream closes at the end of the statement, so the palette is on disk
        // before the folder is handed out.
        std::ofstream(dir / CatalogueContent::kPaletteFile) << palette;
        return dir;
    }
    static void WriteModel(const fs::path& dir, mt::TypeModel type, const engine::VoxScene& scene) {
        // An ASSERT in a helper leaves only the helper: a failed write fails the test, but the
        // caller's next lines still run.
        ASSERT_TRUE(engine::VoxFile::WriteFile(CatalogueContent::ModelFile(dir, type), scene, nullptr));
    }
    static std::shared_ptr<mt::DataConfig> Catalogue() {
        return Resources::LoadAsset<mt::DataConfig>("Data/DataModel");
    }
};

// The colour numbers of each part of a prepared template, as the buckets will show them.
std::vector<std::vector<int>> NumbersPerPart(const mt::ModelController& model) {
    std::vector<std::vector<int>> out;
    for (const auto& part : model.PartTheModelList) {
        // The set sorts and drops repeats: marbles numbered 2, 1, 2 give [1, 2]. Callers rely on
        // the order, taking the front as the lowest number and the back as the highest.
        std::set<int> numbers;
        for (const auto& marble : part->MarblesList)
            numbers.insert(marble->Number);
        out.emplace_back(numbers.begin(), numbers.end());
    }
    return out;
}

TEST_F(CatalogueContentTest, EveryCommittedModelImportsAndIsListed) {
    const fs::path dir = CatalogueContent::FindContentDir(nullptr);
    ASSERT_FALSE(dir.empty());
    ASSERT_TRUE(CatalogueContent::RegisterCatalogue(dir));
    const auto catalogue = Catalogue();
    ASSERT_NE(catalogue, nullptr);
    ASSERT_EQ(catalogue->AssetModels.size(), static_cast<std::size_t>(mt::kTypeModelCount));
    std::ostringstream listing;
    // True here because no model was left out; with bad files the same call returns false.
    EXPECT_TRUE(CatalogueContent::PrintCatalogue(listing));
    const auto lines = Lines(listing.str());
    ASSERT_EQ(lines.size(), catalogue->AssetModels.size());
    const int paletteSize = static_cast<int>(mt::DataAsset::Shared()->listMaterials.size());

    for (int value = 0; value < mt::kTypeModelCount; ++value) {
        const auto type = static_cast<mt::TypeModel>(value);
        const std::string name = mt::TypeModelName(type);
        SCOPED_TRACE(name);
        // Entries stand in the order of the enum values, so one index serves for the type, the
        // catalogue entry and the line of the listing.
        EXPECT_EQ(catalogue->AssetModels[static_cast<std::size_t>(value)].first, type);
        const auto* model = Resources::Load<mt::ModelController>("PrefabModel/" + name);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->type, type);
        EXPECT_EQ(model->PartAt(0)->typePart, mt::TypePart::Part_1);
        // Parts rest at their own heights, lowest first, and every model stands the same size.
        float previousRest = -1.0f;
        // The bounds start inside out, so the first marble sets both corners.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const auto& part : model->PartTheModelList) {
            // The comparison is strict, so two parts cannot rest at the same height. Starting from
            // -1 lets the lowest part rest at 0.
            EXPECT_GT(part->resetVector3.y, previousRest);
            previousRest = part->resetVector3.y;
            for (const auto& marble : part->MarblesList) {
                // Marble positions are relative to their part, so the part's resting place is
                // added first. Half the scale then reaches to the marble's edge: a marble of scale
                // 0.2 centred at 1.0 covers 0.9 to 1.1.
                const glm::vec3 p = part->resetVector3 + marble->GetTransform().LocalPosition();
                const glm::vec3 half = marble->GetTransform().LocalScale() * 0.5f;
                lo = glm::min(lo, p - half);
                hi = glm::max(hi, p + half);
            }
        }
        // After the loop previousRest holds the height of the topmost part.
        EXPECT_GT(previousRest, mt::ModelController::kRaisedHeight);
        const glm::vec3 size = hi - lo;
        // Only the longest side is held to the standard size. The lowest point may be off the
        // ground by up to a twentieth of the model's height.
        EXPECT_NEAR(std::max({size.x, size.y, size.z}), mt::CatalogueLimits::kStandardSize, 1e-3f);
        EXPECT_NEAR(lo.y, 0.0f, size.y * 0.05f);
        const auto numbers = NumbersPerPart(*model);
        for (const auto& part : numbers) {
            EXPECT_LE(part.size(), static_cast<std::size_t>(mt::ModelImporter::kMaxNumbersPerPart));
            // The numbers index the palette, and no marble may use entry 0: with 20 materials, the
            // allowed numbers are 1 to 19.
            EXPECT_GE(part.front(), 1);
            EXPECT_LT(part.back(), paletteSize);
        }
        const auto line = nlohmann::json::parse(lines[static_cast<std::size_t>(value)]);
        EXPECT_EQ(line.at("name"), name);
        EXPECT_EQ(line.at("parts"), model->PartCount());
        EXPECT_EQ(line.at("marbles"), model->MarbleCount());
        EXPECT_EQ(line.at("colours").get<std::vector<std::vector<int>>>(), numbers);
    }
}

TEST_F(CatalogueContentTest, BadModelFilesAreNamedAndLeftOut) {
    const fs::path dir = MakeContentDir();
    WriteModel(dir, mt::TypeModel::Heart, VoxSceneOf({VoxPart({2, 1, 1}, {{0, 0, 0, 1}, {1, 0, 0, 2}})}));
    // Eleven voxels in a row, coloured 1 to 11, put eleven colour numbers into a single part,
    // which is more than the importer accepts.
    std::vector<engine::VoxVoxel> elevenColours;
    for (std::uint8_t x = 0; x < 11; ++x)
        elevenColours.push_back({x, 0, 0, std::uint8_t(x + 1)});
    WriteModel(dir, mt::TypeModel::Train, VoxSceneOf({VoxPart({11, 1, 1}, elevenColours)}));
    // The file ends one byte after its opening tag, so it cannot be read as a model.
    std::ofstream(CatalogueContent::ModelFile(dir, mt::TypeModel::Car), std::ios::binary) << "VOX \x96";

    LogCapture log;
    ASSERT_TRUE(CatalogueContent::RegisterCatalogue(dir));
    const auto catalogue = Catalogue();
    ASSERT_NE(catalogue, nullptr);
    ASSERT_EQ(catalogue->AssetModels.size(), 1u);
    EXPECT_EQ(catalogue->AssetModels[0].first, mt::TypeModel::Heart);
    const std::string text = log.Text();
    EXPECT_THAT(text, HasSubstr(CatalogueContent::ModelFile(dir, mt::TypeModel::Car).string() + ": "));
    EXPECT_THAT(text, HasSubstr("the game goes on without Car"));
    EXPECT_THAT(text, HasSubstr(CatalogueContent::ModelFile(dir, mt::TypeModel::Train).string() +
                                ": part 1: 11 colour numbers"));
    // No file was written for this type; a missing model is named in the log just like a damaged
    // one.
    EXPECT_THAT(text, HasSubstr(CatalogueContent::ModelFile(dir, mt::TypeModel::Popy).string()));

    std::ostringstream listing;
    // Heart is still printed, but the call returns false because other models were left out.
    EXPECT_FALSE(CatalogueContent::PrintCatalogue(listing));
    EXPECT_EQ(listing.str(), "{\"name\":\"Heart\",\"parts\":1,\"marbles\":2,\"colours\":[[1,2]]}\n");
    EXPECT_NE(Resources::Load<mt::ModelController>("PrefabModel/Heart"), nullptr);
    EXPECT_EQ(Resources::Load("PrefabModel/Train"), nullptr);
}

struct PaletteCase {
    const char* name;
    std::string text;
    const char* error;
};

// Gives count black entries along with both looks, so the number of colours is the only thing that
// can be wrong. A count below 1 still gives one entry.
std::string ManyColours(int count) {
    std::string list = "\"#000000\"";
    for (int i = 1; i < count; ++i)
        list += ", \"#000000\"";
    return "{\"colors\": [" + list + "], \"white_default\": \"#FFFFFF\", \"black_default\": \"#000000\"}";
}

TEST_F(CatalogueContentTest, PaletteFileProblemsAreNamed) {
    // The two looks in valid form, so that a case using them fails for its "colors" alone.
    const std::string looks = R"("white_default": "#FFFFFF", "black_default": "#000000")";
    // Each text has one fault to be named, and the counts of 1 and 101 lie just outside the
    // accepted 2 to 100. The deeply nested text is never closed either, yet the depth is what gets
    // reported. The long entry must be quoted only by its beginning, so a huge value cannot fill
    // the log.
    const PaletteCase cases[] = {
        {"not JSON", "{\"colors\": [", "p.json: not JSON: "},
        {"not an object", "[]", "p.json: not a palette (needs an object with \"colors\")"},
        {"number out of range", "{\"colors\": [1e309]}",
         "p.json: not JSON: [json.exception.out_of_range.406] number overflow"},
        {"nested too deep", "{\"colors\": " + std::string(100000, '[') + "}",
         "p.json: not JSON: nested deeper than 64 levels"},
        {"long entry", "{\"colors\": [\"#000000\", \"" + std::string(100000, 'x') + "\"], " + looks + "}",
         "p.json: colors[1] is not a #RRGGBB colour: \"xxxxxxxxxxxxxxxxxxxxxxxx\"..."},
        {"colors not a list", "{\"colors\": \"red\", " + looks + "}", "p.json: \"colors\" is missing or not an array"},
        {"only the neutral look", ManyColours(1), "p.json: \"colors\" holds 1 entries; it needs 2 to 100"},
        {"more than two digits name", ManyColours(101), "p.json: \"colors\" holds 101 entries; it needs 2 to 100"},
        {"bad entry", "{\"colors\": [\"#000000\", \"#12345G\"], " + looks + "}",
         "p.json: colors[1] is not a #RRGGBB colour: \"#12345G\""},
        {"no light look", R"({"colors": ["#000000", "#FFFFFF"], "black_default": "#000000"})",
         "p.json: \"white_default\" is missing"},
        {"bad dark look", R"({"colors": ["#000000", "#FFFFFF"], "white_default": "#FFFFFF", "black_default": 5})",
         "p.json: \"black_default\" is not a #RRGGBB colour: 5"},
    };
    for (const PaletteCase& c : cases) {
        SCOPED_TRACE(c.name);
        const mt::PaletteLoadResult result = mt::Palette::Parse(c.text, "p.json");
        EXPECT_FALSE(result.palette.has_value());
        // Only the beginning is compared, because some messages go on with the JSON parser's own
        // wording.
        EXPECT_THAT(result.error, ::testing::StartsWith(c.error));
    }

    const auto good = mt::Palette::Parse(R"({"colors": ["#AEB4BC", "#FF8000"], "white_default": "#C4CAD2",
                                             "black_default": "#434C58"})",
                                         "p.json");
    ASSERT_TRUE(good.palette.has_value()) << good.error;
    ASSERT_EQ(good.palette->Count(), 2);
    EXPECT_EQ(good.palette->listMaterials[1]->name, "M01");
    // Hex pairs become fractions of 255: FF gives 1, 80 is 128 and gives 128/255, 00 gives 0.
    // Alpha is not in the text and comes out as 1.
    EXPECT_EQ(good.palette->listMaterials[1]->color, glm::vec4(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
}

TEST_F(CatalogueContentTest, UnreadablePaletteOffersNoModelButKeepsTheLooks) {
    const fs::path dir = MakeContentDir("{\"colors\": [");
    // The model itself is sound, so its absence below can only come from the palette.
    WriteModel(dir, mt::TypeModel::Heart, VoxSceneOf({VoxPart({2, 1, 1}, {{0, 0, 0, 1}, {1, 0, 0, 2}})}));
    LogCapture log;
    EXPECT_FALSE(CatalogueContent::RegisterCatalogue(dir));
    EXPECT_THAT(log.Text(), HasSubstr((dir / CatalogueContent::kPaletteFile).string() + ": not JSON"));
    const auto catalogue = Catalogue();
    ASSERT_NE(catalogue, nullptr);
    EXPECT_TRUE(catalogue->AssetModels.empty());
    const mt::DataAsset* asset = mt::DataAsset::Shared();
    ASSERT_NE(asset, nullptr);
    // One material remains in the list although no colour could be read, and the default materials
    // and the mesh are there too.
    EXPECT_EQ(asset->listMaterials.size(), 1u);
    EXPECT_TRUE(asset->MaterialWhiteDefault && asset->MaterialBlackDefault && asset->MeshDefault);
    EXPECT_EQ(Resources::Load("PrefabModel/Heart"), nullptr);
}

// A damaged content file of either kind: the catalogue still registers (without the palette no
// model is offered; without one model the others still are), the log names the file and what is
// wrong in a line of its own size, and the file is left exactly as it was.
struct DamagedContent {
    const char* name;
    bool palette; // else the Train's model file
    std::function<void(const fs::path& file)> damage;
    const char* fault;
};

// GoogleTest finds this by argument type and prints the case's name in failure messages, where it
// would otherwise dump the bytes of the struct. It has to stay in the same namespace as the
// struct.
void PrintTo(const DamagedContent& c, std::ostream* out) { *out << c.name; }

void Grow(const fs::path& file, std::uintmax_t bytes) {
    // Appending keeps what is already in the file, and the stream closes before the resize. The
    // size is set outright, so a value below the current length would cut the file.
    std::ofstream(file, std::ios::binary | std::ios::app) << "{";
    fs::resize_file(file, bytes); // sparse: no disk is spent on the hole
}

// The oversized files are one byte over their limit; for a model that is 256 * 1024 * 1024 + 1
// bytes. The nested palette has its brackets balanced, so depth is its only JSON fault. The cut
// model is checked just for its file name, as the message depends on where the data stops.
const std::vector<DamagedContent> kDamagedContent = {
    {"PaletteOversized", true, [](const fs::path& f) { Grow(f, mt::Palette::kMaxFileBytes + 1); },
     "larger than the limit"},
    {"PaletteNumberOutOfRange", true, [](const fs::path& f) { std::ofstream(f) << R"({"colors": [1e309]})"; },
     "number overflow"},
    {"PaletteDeepNesting", true,
     [](const fs::path& f) {
         // 1000 levels are far above the limit of 64, yet the text stays small enough to pass the
         // size check.
         std::ofstream(f) << "{\"colors\": " + std::string(1000, '[') + std::string(1000, ']') + "}";
     },
     "nested deeper than 64 levels"},
    {"PaletteAFolder", true, [](const fs::path& f) { fs::remove(f), fs::create_directory(f); }, "not a regular file"},
    {"ModelOversized", false, [](const fs::path& f) { Grow(f, (std::uintmax_t{256} << 20) + 1); },
     "more than the 256 MiB"},
    {"ModelTruncated", false, [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }, "Train.vox: "},
    {"ModelAFolder", false, [](const fs::path& f) { fs::remove(f), fs::create_directory(f); },
     "Train.vox: cannot read"},
};

class DamagedContentTest : public CatalogueContentTest, public ::testing::WithParamInterface<DamagedContent> {};

TEST_P(DamagedContentTest, TheCatalogueGoesOnNamesTheFileAndLeavesItAlone) {
    const DamagedContent& c = GetParam();
    const fs::path dir = MakeContentDir();
    WriteModel(dir, mt::TypeModel::Heart, VoxSceneOf({VoxPart({2, 1, 1}, {{0, 0, 0, 1}, {1, 0, 0, 2}})}));
    // Train must be a valid model before the damage, so that the damage alone explains the
    // failure.
    WriteModel(dir, mt::TypeModel::Train, VoxSceneOf({VoxPart({1, 1, 1}, {{0, 0, 0, 1}})}));
    const fs::path file =
        c.palette ? dir / CatalogueContent::kPaletteFile : CatalogueContent::ModelFile(dir, mt::TypeModel::Train);
    c.damage(file);
    // Recorded after the damage and before registering, since it is the damaged file that must
    // stay untouched. A folder has no file size to ask for, so 0 stands in and is not compared
    // later.
    const auto status = fs::status(file);
    const std::uintmax_t size = fs::is_regular_file(status) ? fs::file_size(file) : 0;

    LogCapture log;
    // A bad palette makes registration fail; a bad model does not.
    EXPECT_EQ(CatalogueContent::RegisterCatalogue(dir), !c.palette);
    const auto catalogue = Catalogue();
    ASSERT_NE(catalogue, nullptr);
    // Without the palette neither model is offered; with only Train damaged, Heart remains.
    EXPECT_EQ(catalogue->AssetModels.size(), c.palette ? 0u : 1u) << "the sound model is still offered";
    // Without this request a fault in the model might not have reached the log yet when the text
    // is checked.
    if (!c.palette) (void)Resources::Load("PrefabModel/Train"); // models are read when first asked for
    EXPECT_THAT(log.Text(), HasSubstr(file.string()));
    EXPECT_THAT(log.Text(), HasSubstr(c.fault));
    // The damaged file may be over 256 MiB, so a message that repeated its contents would break
    // this bound at once.
    EXPECT_LT(log.Text().size(), 4000u) << "nothing of the file is printed whole";
    EXPECT_EQ(fs::status(file).type(), status.type());
    if (fs::is_regular_file(status)) {
        EXPECT_EQ(fs::file_size(file), size) << "left as it was";
    }
}

// The case names are plain letters, as GoogleTest requires of a test name.
INSTANTIATE_TEST_SUITE_P(Files, DamagedContentTest, ::testing::ValuesIn(kDamagedContent),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(CatalogueContentTest, ContentDirVariableComesFirstWhenItHoldsContent) {
    const fs::path own = MakeContentDir();
    {
        // The inner block ends this setting before the next one begins, so the two do not overlap.
        ContentDirVariable variable(own);
        EXPECT_EQ(CatalogueContent::FindContentDir(nullptr), own.lexically_normal());
    }
    // This folder exists but has no palette file in it, so it does not count as content and the
    // search must go on to another place.
    const fs::path empty = own / CatalogueContent::kModelsFolder;
    ContentDirVariable variable(empty);
    const fs::path found = CatalogueContent::FindContentDir(nullptr);
    EXPECT_FALSE(found.empty());
    // Paths are compared as text, so the folder is put into normal form first, like the expected
    // path above.
    EXPECT_NE(found, empty.lexically_normal());
    EXPECT_TRUE(fs::is_regular_file(found / CatalogueContent::kPaletteFile));
}

} // namespace
