// Tests for the MagicaVoxel .vox reader and writer, with files built byte by byte where it matters.
#include "engine/resources/VoxFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using engine::VoxFile;
using engine::VoxModel;
using engine::VoxScene;
using engine::VoxVoxel;
using Bytes = std::vector<std::uint8_t>;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Puts the lowest byte first whatever the host's byte order, so 150 becomes 96 00 00 00. Signed
// values are cast to unsigned before they come here, so an id of -1 would go out as ff ff ff ff.
Bytes Words(std::initializer_list<std::uint32_t> words) {
    Bytes out;
    for (std::uint32_t w : words)
        for (int i = 0; i < 4; ++i)
            out.push_back(std::uint8_t(w >> (8 * i)));
    return out;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// A string is its length in four bytes and then its characters, with no terminator: "_t" becomes
// 02 00 00 00 5f 74.
Bytes Text(std::string_view text) {
    return Cat({Words({std::uint32_t(text.size())}), Bytes(text.begin(), text.end())});
}

// The pairs come as a vector rather than a map, so they are written in the order given and a
// repeated key would be written twice. An empty list still takes four bytes, the zero count.
Bytes Dict(const Pairs& pairs) {
    Bytes out = Words({std::uint32_t(pairs.size())});
    for (const auto& [key, value] : pairs)
        out = Cat({out, Text(key), Text(value)});
    return out;
}

// The two sizes leave out the chunk's own 12-byte header, so a chunk takes 12 + content + children
// bytes in its parent. The id is copied as it comes and must be four characters long, or
// everything after it shifts.
Bytes Chunk(std::string_view id, const Bytes& content, const Bytes& children = {}) {
    return Cat({Bytes(id.begin(), id.end()), Words({std::uint32_t(content.size()), std::uint32_t(children.size())}),
                content, children});
}

// Magic, version and MAIN's header take 4 + 4 + 12 bytes, so the first child chunk starts at byte
// 20. The byte offsets in the expected error messages all build on that.
Bytes Vox(const Bytes& children, std::uint32_t version = 150) {
    return Cat({Bytes{'V', 'O', 'X', ' '}, Words({version}), Chunk("MAIN", {}, children)});
}

Bytes Size(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return Chunk("SIZE", Words({x, y, z})); }

// The count is taken from the list, so it always agrees with the voxels written; a file with a
// wrong count has to go through Patched. Coordinates are not checked against any SIZE, which lets
// a test place a voxel outside its model.
Bytes Xyzi(const std::vector<VoxVoxel>& voxels) {
    Bytes content = Words({std::uint32_t(voxels.size())});
    for (const VoxVoxel& v : voxels)
        content.insert(content.end(), {v.x, v.y, v.z, v.colorIndex});
    return Chunk("XYZI", content);
}

// A 4x4x4 model with one voxel; its SIZE sits at byte 20 and its XYZI at byte 44 of the file.
Bytes Cube() { return Cat({Size(4, 4, 4), Xyzi({{1, 2, 3, 9}})}); }

// Writes exactly one frame dictionary, and the 1 before it is the frame count. Node attributes
// such as "_name" go in the first dictionary, while "_t" and "_r" belong in the frame's.
Bytes Trn(std::int32_t id, std::int32_t child, const Pairs& attributes = {}, const Pairs& frame = {}) {
    return Chunk("nTRN", Cat({Words({std::uint32_t(id)}), Dict(attributes),
                              Words({std::uint32_t(child), 0xffffffffu, 0, 1}), Dict(frame)}));
}

Bytes Grp(std::int32_t id, std::initializer_list<std::uint32_t> children) {
    return Chunk("nGRP",
                 Cat({Words({std::uint32_t(id)}), Dict({}), Words({std::uint32_t(children.size())}), Words(children)}));
}

// The shape refers to a single model by its place in the file, counted from 0, and that model
// reference carries an empty dictionary of its own.
Bytes Shp(std::int32_t id, std::int32_t model) {
    return Chunk("nSHP", Cat({Words({std::uint32_t(id)}), Dict({}), Words({1, std::uint32_t(model)}), Dict({})}));
}

// Works on its own copy, so one good file can serve several cases. It overwrites four bytes and
// leaves the length alone, which is how a declared size or count is made to disagree with the
// data. All four bytes must lie inside the file, as the copy checks no bounds.
Bytes Patched(Bytes bytes, std::size_t offset, std::uint32_t value) {
    const Bytes word = Words({value});
    std::copy(word.begin(), word.end(), bytes.begin() + std::ptrdiff_t(offset));
    return bytes;
}

// A failed read is recorded but still returns an empty scene, so a caller must assert the model
// count before it indexes into the models.
VoxScene ReadOrFail(const Bytes& bytes) {
    engine::VoxReadResult result = VoxFile::Read(bytes);
    // An ASSERT macro returns without a value and would not compile in a function that returns a
    // scene.
    EXPECT_TRUE(result.scene) << result.error;
    return result.scene.value_or(VoxScene{});
}

void ExpectSameVoxels(const VoxModel& actual, const VoxModel& expected) {
    // Ends only this helper on a mismatch, not the test that called it, and keeps the indexing
    // below within both lists. Voxels are compared by position, so their order has to survive too.
    ASSERT_EQ(actual.voxels.size(), expected.voxels.size());
    for (std::size_t i = 0; i < actual.voxels.size(); ++i) {
        const VoxVoxel& a = actual.voxels[i];
        const VoxVoxel& e = expected.voxels[i];
        EXPECT_EQ(std::tie(a.x, a.y, a.z, a.colorIndex), std::tie(e.x, e.y, e.z, e.colorIndex)) << "voxel " << i;
    }
}

VoxScene SampleScene() {
    VoxScene scene;
    scene.palette = VoxFile::DefaultPalette();
    // The factor is odd, so the low 24 bits differ for every i and a swapped or shifted entry
    // shows up. For 254 and 255 the product passes 24 bits, but the carry lands in a bit that the
    // 0xff on top has already set.
    for (std::uint32_t i = 1; i < 256; ++i)
        scene.palette[i] = 0xff000000u | (i * 0x010305u);
    // Between them the models reach the limits: colour indices 1 and 255, a voxel in the far
    // corner, an axis of 256 with coordinate 255, negative translations, an empty name and one
    // with a space.
    scene.models.push_back({{3, 2, 1}, {{0, 0, 0, 1}, {2, 1, 0, 255}}, {0, 0, 0}, ""});
    scene.models.push_back({{256, 1, 256}, {{255, 0, 255, 17}, {128, 0, 7, 42}}, {-5, 7, 12}, "left wing"});
    scene.models.push_back({{1, 1, 1}, {{0, 0, 0, 200}}, {100, -3, 0}, "tail"});
    return scene;
}

TEST(VoxFile, WriteThenReadKeepsModelsTranslationsNamesAndPalette) {
    const VoxScene written = SampleScene();
    const VoxScene read = ReadOrFail(VoxFile::Write(written));
    ASSERT_EQ(read.models.size(), written.models.size());
    for (std::size_t i = 0; i < read.models.size(); ++i) {
        SCOPED_TRACE("model " + std::to_string(i));
        EXPECT_EQ(read.models[i].size, written.models[i].size);
        EXPECT_EQ(read.models[i].translation, written.models[i].translation);
        EXPECT_EQ(read.models[i].name, written.models[i].name);
        ExpectSameVoxels(read.models[i], written.models[i]);
    }
    // Starts at 1 because no voxel may use colour index 0; the reader refuses such a voxel.
    for (std::size_t i = 1; i < 256; ++i)
        EXPECT_EQ(read.palette[i], written.palette[i]) << "colour " << i;
}

TEST(VoxFile, WriteFileThenReadFile) {
    const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / "vox_file_test.vox";
    std::string error;
    ASSERT_TRUE(VoxFile::WriteFile(path, SampleScene(), &error)) << error;
    const engine::VoxReadResult result = VoxFile::ReadFile(path);
    // Removed before the assertion, so a failed read leaves no file behind. The second read below
    // also needs the path to be gone.
    std::filesystem::remove(path);
    ASSERT_TRUE(result.scene) << result.error;
    EXPECT_EQ(result.scene->models.at(1).name, "left wing");

    const engine::VoxReadResult missing = VoxFile::ReadFile(path);
    EXPECT_FALSE(missing.scene);
    // Searching backwards from position 0 can only match at the start, so this checks that the
    // message begins with the path and leaves the rest open.
    EXPECT_EQ(missing.error.rfind(path.string() + ": ", 0), 0u) << missing.error;
}

TEST(VoxFile, ReadFilePrefixesFormatErrorsWithTheFileName) {
    const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / "vox_file_bad.vox";
    std::string error;
    VoxScene scene = SampleScene();
    // The writer is expected to store this index as it is, so the fault comes to light only when
    // the file is read back.
    scene.models[0].voxels[0].colorIndex = 0;
    ASSERT_TRUE(VoxFile::WriteFile(path, scene, &error)) << error;
    const engine::VoxReadResult result = VoxFile::ReadFile(path);
    std::filesystem::remove(path);
    EXPECT_FALSE(result.scene);
    // The whole message is compared, so this also fixes the writer's layout: the first SIZE at
    // byte 20, and its XYZI 24 bytes later at byte 44.
    EXPECT_EQ(result.error, path.string() + ": 'XYZI' at byte 44: voxel 0 at (0, 0, 0) has colour index 0");
}

// Root 0 -> group 1 -> { T2 "outer" (10,0,0) -> group 3 -> { T4 "inner" (1,2,3) -> shape of model 0,
//                                                             T6 (-5,0,0) rotated -> shape of model 1 },
//                        T8 (0,0,7) -> shape of model 2 };  model 3 is in no shape.
TEST(VoxFile, NestedTransformsAddUpAndTheInnermostNameWins) {
    // The chunk order follows the node ids, not the tree, so links are resolved by id. The "_name"
    // of the LAYR chunk must not end up on a model.
    const Bytes bytes = Vox(Cat(
        {Cube(), Cube(), Cube(), Cube(), Trn(0, 1), Grp(1, {2, 8}), Trn(2, 3, {{"_name", "outer"}}, {{"_t", "10 0 0"}}),
         Grp(3, {4, 6}), Trn(4, 5, {{"_name", "inner"}, {"_hidden", "0"}}, {{"_t", "1 2 3"}}), Shp(5, 0),
         Trn(6, 7, {}, {{"_r", "20"}, {"_t", "-5 0 0"}}), Shp(7, 1), Trn(8, 9, {}, {{"_t", "0 0 7"}}), Shp(9, 2),
         Chunk("LAYR", Cat({Words({0}), Dict({{"_name", "layer"}}), Words({0xffffffffu})}))}));
    const VoxScene scene = ReadOrFail(bytes);
    ASSERT_EQ(scene.models.size(), 4u);
    // Translations are summed from the root down: (10, 0, 0) + (1, 2, 3).
    EXPECT_EQ(scene.models[0].translation, glm::ivec3(11, 2, 3));
    EXPECT_EQ(scene.models[0].name, "inner");
    // The rotation on T6 is accepted but does not change the sum: 10 - 5 = 5. T6 has no name, so
    // the nearest one above it, "outer", applies.
    EXPECT_EQ(scene.models[1].translation, glm::ivec3(5, 0, 0));
    EXPECT_EQ(scene.models[1].name, "outer");
    // T8 hangs beside T2 under group 1, so neither the offset nor the name of T2 reaches this
    // model.
    EXPECT_EQ(scene.models[2].translation, glm::ivec3(0, 0, 7));
    EXPECT_EQ(scene.models[2].name, "");
    EXPECT_EQ(scene.models[3].translation, glm::ivec3(0));
}

TEST(VoxFile, SkipsUnknownChunksAndFallsBackToTheDefaultPalette) {
    // The SIZE inside the unknown chunk's children must not count as a model.
    const Bytes bytes = Vox(Cat({Chunk("MATL", Cat({Words({1}), Dict({{"_type", "_metal"}})})), Cube(),
                                 Chunk("ZZZZ", Words({7, 7}), Size(9, 9, 9)), Chunk("NOTE", Words({0}))}));
    const VoxScene scene = ReadOrFail(bytes);
    // Skipping a chunk has to jump over both its content and its children. Stepping over the
    // content alone would land on the inner SIZE of 9x9x9.
    ASSERT_EQ(scene.models.size(), 1u);
    EXPECT_EQ(scene.models[0].size, glm::ivec3(4));
    ASSERT_EQ(scene.models[0].voxels.size(), 1u);
    EXPECT_EQ(scene.models[0].voxels[0].colorIndex, 9);
    // A few entries as the format's own table lists them.
    EXPECT_EQ(scene.palette[1], 0xffffffffu);
    EXPECT_EQ(scene.palette[2], 0xffccffffu);
    EXPECT_EQ(scene.palette[215], 0xff330000u);
    EXPECT_EQ(scene.palette[216], 0xff0000eeu);
    EXPECT_EQ(scene.palette[255], 0xff111111u);
}

TEST(VoxFile, RgbaEntryIShiftsToColourIndexIPlusOne) {
    Bytes colours;
    // Entry i carries i in its highest and lowest byte, so each entry is unique and a wrong byte
    // order or an offset by one shows in the value.
    for (std::uint32_t i = 0; i < 256; ++i)
        colours = Cat({colours, Words({0x01000000u * i + i})});
    // Version 200 must be read as well as the default 150, while 151 is among the rejected files
    // below.
    const VoxScene scene = ReadOrFail(Vox(Cat({Cube(), Chunk("RGBA", colours)}), 200));
    EXPECT_EQ(scene.palette[1], 0u);
    EXPECT_EQ(scene.palette[2], 0x01000001u);
    // Colour 255 comes from entry 254, hence 0xfe rather than 0xff.
    EXPECT_EQ(scene.palette[255], 0xfe0000feu);
}

struct Rejected {
    const char* what;
    Bytes bytes;
    // Only a part of the expected error, matched anywhere in it, so a case can leave out the chunk
    // or offset it does not care about.
    std::string message;
};

std::vector<Rejected> RejectedFiles() {
    // 64 bytes long, of which 44 are MAIN's children. Its useful offsets are 24 and 48 for the
    // content sizes of SIZE and XYZI, and 56 for the voxel count.
    const Bytes good = Vox(Cube());
    Bytes tooMany;
    // One model over the limit of 100. Each cube takes 44 bytes, so the SIZE of the last one sits
    // at 20 + 100 * 44 = 4420.
    for (int i = 0; i < 101; ++i)
        tooMany = Cat({tooMany, Cube()});
    // A chunk added after the cube starts at byte 64 and its content at 76, so the second word of
    // a node, its dictionary size, is at byte 80 and the third at 84. The "cycle" case keeps a
    // valid tree at node 0 beside the loop 2 -> 3 -> 2; each node in that loop has exactly one
    // parent, so the check for two parents cannot catch it. A change to any helper's layout moves
    // these numbers.
    return {
        {"bad magic", Cat({Bytes{'V', 'O', 'X', '!'}, Words({150})}), "bad magic at byte 0"},
        {"bad version", Vox(Cube(), 151), "unsupported version 151 at byte 4"},
        {"truncated header", Bytes{'V', 'O', 'X'}, "file header: truncated magic at byte 0"},
        {"truncated file", Bytes(good.begin(), good.end() - 3), "'MAIN' at byte 8: truncated: declares 44 bytes"},
        {"trailing bytes", Cat({good, Bytes{0}}), "declares 44 bytes of content and children, but 45 bytes follow"},
        {"chunk larger than its parent", Patched(good, 48, 1000),
         "'XYZI' at byte 44: content size 1000 and children size 0 run past the end of its parent at byte 64"},
        {"chunk header cut short", Vox(Cat({Cube(), Bytes{'R', 'G'}})), "chunk at byte 64: truncated chunk id"},
        {"content size lies within the parent", Patched(good, 24, 8), "'SIZE' at byte 20: truncated size z at byte 40"},
        {"voxel count past the chunk", Patched(good, 56, 5),
         "'XYZI' at byte 44: voxel count 5 at byte 56 does not fit the 4 bytes left in the chunk"},
        {"voxel outside its size", Vox(Cat({Size(4, 4, 4), Xyzi({{3, 3, 3, 1}, {4, 0, 0, 1}})})),
         "'XYZI' at byte 44: voxel 1 at (4, 0, 0) is outside the model size 4x4x4"},
        {"colour index 0", Vox(Cat({Size(4, 4, 4), Xyzi({{1, 2, 3, 0}})})),
         "'XYZI' at byte 44: voxel 0 at (1, 2, 3) has colour index 0"},
        {"size 0", Vox(Cat({Size(0, 4, 4), Xyzi({})})), "'SIZE' at byte 20: size 0x4x4 is outside 1..256 per axis"},
        {"size 257", Vox(Cat({Size(4, 257, 4), Xyzi({})})), "size 4x257x4 is outside 1..256 per axis"},
        {"negative size", Vox(Cat({Size(4, 4, 0xffffffffu), Xyzi({})})), "size 4x4x-1 is outside"},
        {"too many models", Vox(tooMany), "'SIZE' at byte 4420: more than 100 models"},
        {"pack above the limit", Vox(Cat({Chunk("PACK", Words({101})), Cube()})), "101 models, more than 100"},
        {"pack disagrees", Vox(Cat({Chunk("PACK", Words({2})), Cube()})),
         "'PACK' at byte 20: says 2 models, but the file holds 1"},
        {"voxels without a size", Vox(Xyzi({})), "'XYZI' at byte 20: no 'SIZE' before it"},
        {"size without voxels", Vox(Size(4, 4, 4)), "'SIZE' at byte 20: no 'XYZI' follows it"},
        {"two sizes in a row", Vox(Cat({Size(4, 4, 4), Cube()})), "'SIZE' at byte 44: follows the 'SIZE' at byte 20"},
        {"no model", Vox(Chunk("RGBA", Bytes(1024))), "the file holds no model"},
        {"short palette", Vox(Cat({Cube(), Chunk("RGBA", Bytes(1020))})), "'RGBA' at byte 64: truncated colour"},
        {"missing child node", Vox(Cat({Cube(), Trn(0, 5)})), "'nTRN' at byte 64: child node 5 does not exist"},
        {"missing model", Vox(Cat({Cube(), Trn(0, 1), Shp(1, 3)})), "model 3 does not exist (the file holds 1)"},
        {"node with two parents", Vox(Cat({Cube(), Grp(0, {1, 1}), Shp(1, 0)})), "node 1 already has a parent"},
        {"duplicate node id", Vox(Cat({Cube(), Trn(0, 1), Shp(0, 0)})), "node id 0 is already used by the 'nTRN'"},
        {"cycle", Vox(Cat({Cube(), Trn(0, 1), Shp(1, 0), Trn(2, 3), Grp(3, {2})})),
         "node 2 lies on or below a cycle in the scene graph"},
        {"node its own child", Vox(Cat({Cube(), Grp(4, {4})})), "node 4 lies on or below a cycle"},
        {"bad translation", Vox(Cat({Cube(), Trn(0, 1, {}, {{"_t", "1 2"}}), Shp(1, 0)})),
         "'nTRN' at byte 64: bad translation \"1 2\""},
        {"translation past 32 bits", Vox(Cat({Cube(), Trn(0, 1, {}, {{"_t", "1 2 99999999999"}}), Shp(1, 0)})),
         "bad translation"},
        {"bad rotation", Vox(Cat({Cube(), Trn(0, 1, {}, {{"_r", "3"}}), Shp(1, 0)})), "bad rotation \"3\""},
        {"absurd dictionary size", Vox(Cat({Cube(), Chunk("nGRP", Words({0, 0xffffffffu}))})),
         "'nGRP' at byte 64: dictionary size 4294967295 at byte 80 does not fit the 0 bytes left in the chunk"},
        {"absurd child count", Vox(Cat({Cube(), Chunk("nGRP", Words({0, 0, 1000000}))})),
         "child count 1000000 at byte 84 does not fit"},
        {"extra bytes in a node", Vox(Cat({Cube(), Chunk("LAYR", Words({0, 0, 0xffffffffu, 7}))})),
         "'LAYR' at byte 64: 4 unexpected bytes after its content at byte 88"},
    };
}

TEST(VoxFile, RejectsMalformedFilesSayingWhatAndWhere) {
    // The checks are non-fatal, so one failing case does not hide those after it, and the trace
    // names the case that failed.
    for (const Rejected& file : RejectedFiles()) {
        SCOPED_TRACE(file.what);
        const engine::VoxReadResult result = VoxFile::Read(file.bytes);
        EXPECT_FALSE(result.scene);
        EXPECT_NE(result.error.find(file.message), std::string::npos) << result.error;
    }
}

TEST(VoxFile, SumOfTranslationsPast32BitsIsRejected) {
    // Each value fits in 32 bits, whose limit is 2147483647, but the sum of 4000000000 does not.
    // The check must therefore be made while adding, not only while parsing.
    const Bytes bytes = Vox(
        Cat({Cube(), Trn(0, 1, {}, {{"_t", "2000000000 0 0"}}), Trn(1, 2, {}, {{"_t", "2000000000 0 0"}}), Shp(2, 0)}));
    const engine::VoxReadResult result = VoxFile::Read(bytes);
    EXPECT_FALSE(result.scene);
    EXPECT_NE(result.error.find("translations above it add up past 32 bits"), std::string::npos) << result.error;
}

} // namespace
