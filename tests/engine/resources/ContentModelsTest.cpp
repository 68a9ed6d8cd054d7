// Checks the committed catalogue content: every .vox model and the palette obey the content rules.
#include "engine/resources/VoxFile.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The position is in the space shared by all parts of a model, and the colour is a palette index,
// not an RGB value.
struct Marble {
    glm::ivec3 position;
    int colour;
};
using Part = std::vector<Marble>;

constexpr int kMinParts = 3;
constexpr int kMaxParts = 12;
constexpr int kMinMarbles = 600;
constexpr int kMaxMarbles = 6000;
constexpr int kBigMin = 10000;
constexpr int kBigMax = 14000;
// The colour limits apply to the distinct colours of one part, while the marble limits apply to
// the whole model.
constexpr int kMinColours = 2;
constexpr int kMaxColours = 10;

// Catalogue order; the file stems are the model names.
const std::array<const char*, 16> kModels = {
    "A_Alphabet", "B_Alphabet", "C_Alphabet", "Cool_Emoji", "Kissing_Emoji", "Laugh_Emoji", "Siren_Head", "Train",
    "Truck",      "Boxyboo",    "Car",        "Rainbow",    "Wednesday",     "Heart",       "Popy",       "MyHouse"};

// Returns the directory that holds content/models, not the models directory itself, or an empty
// path when no ancestor has one. Started in /a/b/build with the content in /a/b/content/models, it
// gives /a/b.
fs::path FindContentAbove(fs::path dir) {
    for (; !dir.empty(); dir = dir.parent_path()) {
        if (fs::is_directory(dir / "content" / "models")) return dir;
        // The parent of a filesystem root is the root itself, so without this the walk would never
        // reach an empty path and never end.
        if (dir == dir.parent_path()) break;
    }
    return {};
}

// MT_SOURCE_DIR when set; else the tree we run in; else the tree this file was compiled from,
// which is where ctest's build directory leaves us when it sits beside the sources.
fs::path SourceDir() {
    // The variable wins over both searches and is taken as it is, without looking for
    // content/models under it.
    if (const char* env = std::getenv("MT_SOURCE_DIR")) return env;
    if (fs::path found = FindContentAbove(fs::current_path()); !found.empty()) return found;
    return FindContentAbove(fs::path(__FILE__).parent_path());
}

// Drops the first character without looking at it and reads the rest as base 16, so "#FF8000"
// becomes 0xFF8000. Text with no hex digits after the first character makes stoul throw.
std::uint32_t ParseHex(const std::string& text) {
    return static_cast<std::uint32_t>(std::stoul(text.substr(1), nullptr, 16));
}

struct PaletteFile {
    std::vector<std::uint32_t> colours; // 0xRRGGBB; [0] is the neutral look
    std::uint32_t whiteDefault = 0;
    std::uint32_t blackDefault = 0;
};

std::optional<PaletteFile> LoadPalette(const fs::path& file) {
    std::ifstream in(file);
    // The last argument turns parse exceptions off, so malformed or empty input comes back as a
    // discarded value and the caller can report it.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) return std::nullopt;
    PaletteFile palette;
    // Only syntax errors lead to nullopt. A missing key still throws from at(), as does an entry
    // that is not a string from get().
    for (const auto& c : doc.at("colors"))
        palette.colours.push_back(ParseHex(c.get<std::string>()));
    palette.whiteDefault = ParseHex(doc.at("white_default").get<std::string>());
    palette.blackDefault = ParseHex(doc.at("black_default").get<std::string>());
    return palette;
}

// Where the game puts each voxel: a voxel v of a model of size s sits at translation + v - s/2.
std::vector<Part> PlaceParts(const engine::VoxScene& scene) {
    // Parts keep the order of the scene's models, which the height check between neighbouring
    // parts depends on.
    std::vector<Part> parts;
    for (const engine::VoxModel& model : scene.models) {
        Part& part = parts.emplace_back();
        for (const engine::VoxVoxel& v : model.voxels) {
            // The halving is an integer division. With no translation a side of 5 covers -2 to 2,
            // and a side of 4 covers -2 to 1.
            part.push_back({model.translation + glm::ivec3(v.x, v.y, v.z) - model.size / 2, v.colorIndex});
        }
    }
    return parts;
}

// Marbles with no face on the open air around the model: flood the empty space from outside
// the bounding box and count the marbles that never touch it.
int CountHidden(const std::vector<Part>& parts) {
    // The bounds start inverted so that the first marble sets both of them. The box below needs at
    // least one marble to make sense.
    glm::ivec3 lo(INT_MAX);
    glm::ivec3 hi(INT_MIN);
    for (const Part& part : parts) {
        for (const Marble& m : part) {
            lo = glm::min(lo, m.position);
            hi = glm::max(hi, m.position);
        }
    }
    // Leaves one empty cell around the model on each side: marbles from 0 to 4 give lo = -1 and a
    // size of 7, covering -1 to 5. The margin lets air flow all round, keeps the start corner
    // empty and keeps every neighbour of a marble inside the grid.
    lo -= 1;
    const glm::ivec3 size = hi + 2 - lo;
    // x runs fastest, then y, then z. The position must already be relative to lo.
    const auto index = [&](glm::ivec3 p) { return static_cast<std::size_t>((p.z * size.y + p.y) * size.x + p.x); };
    const auto inside = [&](glm::ivec3 p) {
        return glm::all(glm::greaterThanEqual(p, glm::ivec3(0))) && glm::all(glm::lessThan(p, size));
    };
    // One grid holds all the parts together, so a marble covered by a different part counts as
    // covered too.
    std::vector<char> filled(static_cast<std::size_t>(size.x * size.y * size.z), 0);
    std::vector<char> air(filled.size(), 0);
    for (const Part& part : parts) {
        for (const Marble& m : part)
            filled[index(m.position - lo)] = 1;
    }
    const glm::ivec3 steps[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // The flood starts in the corner cell, which belongs to the empty margin and so is never a
    // marble.
    std::deque<glm::ivec3> open{glm::ivec3(0)};
    air[0] = 1;
    while (!open.empty()) {
        const glm::ivec3 p = open.front();
        open.pop_front();
        for (glm::ivec3 d : steps) {
            const glm::ivec3 q = p + d;
            // The bounds test has to come first, since the index of a cell outside the grid would
            // read some other cell or run past the vector. Cells are marked when queued, not when
            // taken out, so none enters the queue twice.
            if (inside(q) && !filled[index(q)] && !air[index(q)]) {
                air[index(q)] = 1;
                open.push_back(q);
            }
        }
    }
    int hidden = 0;
    for (const Part& part : parts) {
        for (const Marble& m : part) {
            const glm::ivec3 p = m.position - lo;
            // Only the six face neighbours count, so a marble open just at an edge or corner is
            // hidden. So is one that faces nothing but a sealed cavity, because the flood never
            // gets in there. No bounds test is needed here thanks to the margin.
            hidden +=
                std::none_of(std::begin(steps), std::end(steps), [&](glm::ivec3 d) { return air[index(p + d)] != 0; });
        }
    }
    return hidden;
}

// The voxel palette keeps red in the low byte, while the JSON palette has it in the high one. This
// swaps red and blue, keeps green and drops alpha: 0xFF3080F0 becomes 0xF08030.
std::uint32_t VoxRgb(std::uint32_t rgba) { return (rgba & 0xFF) << 16 | (rgba & 0xFF00) | ((rgba >> 16) & 0xFF); }

// CIE L*a*b* distance (1976): what "looks different side by side" means for the palette.
double LabDistance(std::uint32_t a, std::uint32_t b) {
    const auto lab = [](std::uint32_t rgb) {
        // Undoes the sRGB transfer curve, because the matrix below mixes linear light. The short
        // straight piece covers the darkest values.
        const auto linear = [](std::uint32_t c) {
            const double v = c / 255.0;
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        const double r = linear(rgb >> 16 & 0xFF), g = linear(rgb >> 8 & 0xFF), bl = linear(rgb & 0xFF);
        const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
        // These three lines turn linear sRGB into XYZ relative to the D65 white point. Greys give
        // nearly equal fx, fy and fz, so their two colour axes stay near zero; white comes out at
        // a lightness of 100 and black at 0.
        const double fx = f((0.4124 * r + 0.3576 * g + 0.1805 * bl) / 0.95047);
        const double fy = f(0.2126 * r + 0.7152 * g + 0.0722 * bl);
        const double fz = f((0.0193 * r + 0.1192 * g + 0.9505 * bl) / 1.08883);
        return std::array<double, 3>{116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
    };
    const auto la = lab(a);
    const auto lb = lab(b);
    return std::hypot(la[0] - lb[0], la[1] - lb[1], la[2] - lb[2]);
}

class ContentModelsTest : public ::testing::Test {
protected:
    // The checks sit in SetUp because ASSERT macros return from the function, which a constructor
    // does not allow. A fatal failure here also keeps the test body from running without a
    // palette.
    void SetUp() override {
        root = SourceDir();
        ASSERT_FALSE(root.empty()) << "no content/models above " << fs::current_path() << " and MT_SOURCE_DIR unset";
        auto loaded = LoadPalette(root / "content" / "palette.json");
        ASSERT_TRUE(loaded.has_value()) << "content/palette.json does not parse";
        palette = *loaded;
    }

    fs::path root;
    PaletteFile palette;
};

TEST_F(ContentModelsTest, PaletteColoursStayApartAndDefaultsStandOut) {
    // Entry 0 is the neutral look and takes no part in the comparisons, so the count leaves it out
    // and the indices start at 1.
    const int count = static_cast<int>(palette.colours.size()) - 1;
    ASSERT_GE(count, 24);
    for (int i = 1; i <= count; ++i) {
        // Starting at i + 1 compares each pair once and never a colour with itself; 24 colours
        // make 276 pairs.
        for (int j = i + 1; j <= count; ++j) {
            EXPECT_GE(LabDistance(palette.colours[i], palette.colours[j]), 12.0) << "colours " << i << " and " << j;
        }
        EXPECT_GE(LabDistance(palette.whiteDefault, palette.colours[i]), 15.0) << "white_default near colour " << i;
        EXPECT_GE(LabDistance(palette.blackDefault, palette.colours[i]), 15.0) << "black_default near colour " << i;
    }
}

TEST_F(ContentModelsTest, EveryCatalogueModelKeepsTheContentRules) {
    const int paletteColours = static_cast<int>(palette.colours.size()) - 1;
    std::set<std::string> onDisk;
    for (const auto& entry : fs::directory_iterator(root / "content" / "models")) {
        if (entry.path().extension() == ".vox") onDisk.insert(entry.path().stem().string());
    }
    // Comparing whole sets catches both directions: a catalogue name without a file and a .vox
    // file that the catalogue does not list.
    EXPECT_EQ(onDisk, std::set<std::string>(kModels.begin(), kModels.end()));
    int bigModels = 0;
    for (const char* name : kModels) {
        SCOPED_TRACE(name);
        const engine::VoxReadResult read =
            engine::VoxFile::ReadFile(root / "content" / "models" / (std::string(name) + ".vox"));
        ASSERT_TRUE(read.scene.has_value()) << read.error;
        // Voxels store indices, so index n has to mean the same colour in the model file and in
        // the palette. Index 0 is skipped, as no voxel may use it.
        for (int n = 1; n <= paletteColours; ++n) {
            EXPECT_EQ(VoxRgb(read.scene->palette[static_cast<std::size_t>(n)]),
                      palette.colours[static_cast<std::size_t>(n)])
                << "the file's colour " << n << " is not the palette's";
        }
        for (const engine::VoxModel& model : read.scene->models) {
            EXPECT_TRUE(glm::all(glm::lessThanEqual(model.size, glm::ivec3(256)))) << model.name;
        }
        const std::vector<Part> parts = PlaceParts(*read.scene);
        EXPECT_GE(parts.size(), std::size_t{kMinParts});
        EXPECT_LE(parts.size(), std::size_t{kMaxParts});
        int marbles = 0;
        // The lowest value there is lets the first part start at any height.
        int previousLowest = INT_MIN;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            std::set<int> colours;
            int lowest = INT_MAX;
            for (const Marble& m : parts[i]) {
                colours.insert(m.colour);
                // z is the vertical axis here, so the smallest z is the height at which the part
                // starts.
                lowest = std::min(lowest, m.position.z);
            }
            EXPECT_GE(colours.size(), std::size_t{kMinColours}) << "part " << i + 1;
            EXPECT_LE(colours.size(), std::size_t{kMaxColours}) << "part " << i + 1;
            // The set is sorted, so its first and last elements are the smallest and largest index
            // used. Together the two checks keep each voxel within 1 to the number of palette
            // colours.
            EXPECT_GE(*colours.begin(), 1) << "part " << i + 1;
            EXPECT_LE(*colours.rbegin(), paletteColours) << "part " << i + 1;
            // Equal heights are allowed: parts starting at 0, 3, 3 pass, while 0, 3, 2 fails at
            // part 3.
            EXPECT_GE(lowest, previousLowest) << "part " << i + 1 << " starts below the part before it";
            previousLowest = lowest;
            marbles += static_cast<int>(parts[i].size());
        }
        // Anything above the normal limit is held to the big range, so the gap between the two is
        // forbidden: 7000 marbles count as big and then fail the lower bound of 10000.
        if (marbles > kMaxMarbles) {
            ++bigModels;
            EXPECT_GE(marbles, kBigMin);
            EXPECT_LE(marbles, kBigMax);
        } else {
            EXPECT_GE(marbles, kMinMarbles);
        }
        EXPECT_EQ(CountHidden(parts), 0) << "marbles nobody could see";
    }
    EXPECT_EQ(bigModels, 1) << "one model, and only one, is the big one";
}

} // namespace
