// Reads and writes MagicaVoxel .vox files: models, their scene-graph placement and the palette.
#include "engine/resources/VoxFile.h"

#include <charconv>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <map>
#include <string_view>
#include <utility>

#include <glm/ext/vector_int3_sized.hpp>

namespace engine {
namespace {

// Turns .vox bytes into a scene of models, and a scene back into bytes. Reading goes through
// VoxParser: it checks the header, walks the chunks inside MAIN with one bounds-checked Cursor
// each, gathers models, palette and scene-graph nodes, and only then resolves the graph to give
// models their translation and name. A problem found on the way is thrown as VoxError and becomes
// the error text of the result. Writing goes through ChunkWriter, which emits one model after
// another, then a small scene graph and the palette, all as children of MAIN.
constexpr std::uint32_t kMaxNodes = 4096;
// This is 268435456 bytes. ReadFile compares the size on disk with it before allocating a buffer.
constexpr std::uintmax_t kMaxFileBytes = 256u << 20;
// Three 32-bit words: id, content size, children size. The 8 bytes of the file header are the
// magic and the version.
constexpr std::size_t kChunkHeaderBytes = 12;
constexpr std::size_t kFileHeaderBytes = 8;

// Packs four letters with the first in the low byte, matching how Cursor::U32 reads an id from the
// file: "SIZE" gives 0x455A4953. The array length of 5 counts the terminator, so an id of another
// length does not compile.
constexpr std::uint32_t ChunkId(const char (&id)[5]) {
    return std::uint32_t(std::uint8_t(id[0])) | std::uint32_t(std::uint8_t(id[1])) << 8 |
           std::uint32_t(std::uint8_t(id[2])) << 16 | std::uint32_t(std::uint8_t(id[3])) << 24;
}

constexpr std::uint32_t kMain = ChunkId("MAIN");
constexpr std::uint32_t kPack = ChunkId("PACK");
constexpr std::uint32_t kSize = ChunkId("SIZE");
constexpr std::uint32_t kXyzi = ChunkId("XYZI");
constexpr std::uint32_t kRgba = ChunkId("RGBA");
constexpr std::uint32_t kTransform = ChunkId("nTRN");
constexpr std::uint32_t kGroup = ChunkId("nGRP");
constexpr std::uint32_t kShape = ChunkId("nSHP");
constexpr std::uint32_t kLayer = ChunkId("LAYR");

// Red sits in the low byte and alpha is fully opaque: Rgba(0xff, 0xcc, 0x99) is 0xff99ccff.
constexpr std::uint32_t Rgba(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return r | g << 8 | b << 16 | 0xffu << 24;
}

// MagicaVoxel's default palette is a 6x6x6 colour cube (blue varying fastest, black dropped)
// followed by ten-step ramps of red, green, blue and grey.
std::array<std::uint32_t, 256> MakeDefaultPalette() {
    std::array<std::uint32_t, 256> palette{};
    constexpr std::uint32_t cube[] = {0xff, 0xcc, 0x99, 0x66, 0x33, 0x00};
    constexpr std::uint32_t ramp[] = {0xee, 0xdd, 0xbb, 0xaa, 0x88, 0x77, 0x55, 0x44, 0x22, 0x11};
    // Slot 0 stays zero because colour index 0 means no voxel. The cube has 216 colours but the i
    // < 216 test stops after slot 215, which leaves out the last one, black. The four ramps of ten
    // then fill slots 216 to 255 exactly.
    std::size_t i = 1;
    for (std::uint32_t r : cube)
        for (std::uint32_t g : cube)
            for (std::uint32_t b : cube)
                if (i < 216) palette[i++] = Rgba(r, g, b);
    for (std::uint32_t v : ramp)
        palette[i++] = Rgba(v, 0, 0);
    for (std::uint32_t v : ramp)
        palette[i++] = Rgba(0, v, 0);
    for (std::uint32_t v : ramp)
        palette[i++] = Rgba(0, 0, v);
    for (std::uint32_t v : ramp)
        palette[i++] = Rgba(v, v, v);
    return palette;
}

// Takes the bytes from the low end up, the reverse of ChunkId, and shows unprintable ones as '?'
// because the id may come from a damaged file.
std::string IdText(std::uint32_t id) {
    std::string text = "'";
    for (int shift = 0; shift < 32; shift += 8) {
        const char c = char((id >> shift) & 0xff);
        text += (c >= 0x20 && c < 0x7f) ? c : '?';
    }
    return text + "'";
}

// File text quoted for an error message: short, and safe to print whatever the bytes are.
std::string Quoted(std::string_view text) {
    constexpr std::size_t kShown = 40;
    std::string quoted = "\"";
    for (char c : text.substr(0, kShown))
        quoted += (c >= 0x20 && c < 0x7f) ? c : '?';
    return quoted + (text.size() > kShown ? "...\"" : "\"");
}

std::string Where(std::uint32_t id, std::size_t offset) { return IdText(id) + " at byte " + std::to_string(offset); }

std::string SizeText(const glm::ivec3& s) {
    return std::to_string(s.x) + "x" + std::to_string(s.y) + "x" + std::to_string(s.z);
}

// Thrown inside the reader only; Read turns it into VoxReadResult::error.
struct VoxError {
    std::string message;
};

[[noreturn]] void Fail(std::string message) { throw VoxError{std::move(message)}; }

// A bounds-checked view over one chunk's content; every read names the chunk when it runs short.
class Cursor {
public:
    // Positions are absolute offsets in the whole file, so messages can quote them directly. begin
    // must not lie past end, nor end past the file: the remaining size is an unsigned difference
    // and would wrap.
    Cursor(std::span<const std::uint8_t> file, std::size_t begin, std::size_t end, std::string where)
        : file_(file), pos_(begin), end_(end), where_(std::move(where)) {}

    const std::string& WhereText() const { return where_; }
    std::size_t Offset() const { return pos_; }
    std::size_t Remaining() const { return end_ - pos_; }

    // Assembles the value from single bytes, low byte first, so the result does not depend on the
    // byte order or alignment rules of the machine.
    std::uint32_t U32(const char* what) {
        Need(4, what);
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= std::uint32_t(file_[pos_ + i]) << (8 * i);
        pos_ += 4;
        return value;
    }

    std::int32_t I32(const char* what) { return static_cast<std::int32_t>(U32(what)); }

    std::uint8_t U8() {
        Need(1, "byte");
        return file_[pos_++];
    }

    // The view points into the file's bytes without copying them, so whatever must outlive those
    // bytes has to be copied into a std::string.
    std::string_view String(const char* what) {
        const std::uint32_t length = U32(what);
        Need(length, what);
        const auto* begin = reinterpret_cast<const char*>(file_.data() + pos_);
        pos_ += length;
        return {begin, length};
    }

    // Counts come straight from the file: before looping over them, make sure the items could
    // possibly fit in what is left of the chunk.
    std::uint32_t Count(const char* what, std::size_t minItemBytes) {
        // Remembered before the read moves on, so that the message points at the count and not
        // behind it.
        const std::size_t at = pos_;
        const std::uint32_t count = U32(what);
        // Dividing what is left avoids the overflow that multiplying the count could cause. With
        // 100 bytes left and items of at least 8 bytes, 12 is accepted and 13 fails before
        // anything is reserved.
        if (count > Remaining() / minItemBytes)
            Fail(where_ + ": " + what + " " + std::to_string(count) + " at byte " + std::to_string(at) +
                 " does not fit the " + std::to_string(Remaining()) + " bytes left in the chunk");
        return count;
    }

    // Content left over means that the chunk's layout was not the one its reader assumed, so it is
    // an error just like running short.
    void ExpectEnd() const {
        if (pos_ != end_)
            Fail(where_ + ": " + std::to_string(end_ - pos_) + " unexpected bytes after its content at byte " +
                 std::to_string(pos_));
    }

private:
    void Need(std::size_t bytes, const char* what) const {
        // Compares with the remaining size instead of adding to pos_, so a huge length from the
        // file cannot overflow the check.
        if (bytes > end_ - pos_)
            Fail(where_ + ": truncated " + what + " at byte " + std::to_string(pos_) + " (needs " +
                 std::to_string(bytes) + " bytes, " + std::to_string(end_ - pos_) + " left in the chunk)");
    }

    std::span<const std::uint8_t> file_;
    std::size_t pos_;
    std::size_t end_;
    std::string where_;
};

// Hands the pairs to onPair in file order, so a callback that assigns on a match keeps the last of
// several equal keys. The smallest pair is two empty strings, just two 4-byte lengths, hence the
// 8.
template <typename OnPair>
void ReadDict(Cursor& in, OnPair&& onPair) {
    const std::uint32_t count = in.Count("dictionary size", 8);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::string_view key = in.String("dictionary key");
        const std::string_view value = in.String("dictionary value");
        onPair(key, value);
    }
}

void SkipDict(Cursor& in) {
    ReadDict(in, [](std::string_view, std::string_view) {});
}

// Whole numbers separated by spaces, exactly `out.size()` of them.
template <std::size_t N>
bool ParseInts(std::string_view text, std::array<std::int32_t, N>& out) {
    // from_chars skips no leading blanks, so the loop does that itself. For three numbers, " 1 -2
    // 3" passes, "1 2" fails when the third is missing, "1,2,3" fails at the comma and "1 2 3 4"
    // at the final comparison. On failure, out may already hold the earlier numbers.
    const char* p = text.data();
    const char* end = p + text.size();
    for (std::size_t i = 0; i < N; ++i) {
        while (p != end && *p == ' ')
            ++p;
        const auto [next, ec] = std::from_chars(p, end, out[i]);
        if (ec != std::errc() || (next != end && *next != ' ')) return false;
        p = next;
    }
    while (p != end && *p == ' ')
        ++p;
    return p == end;
}

// A rotation byte names, per row, which column holds the non-zero entry; the two stored
// indices must be distinct columns, and bit 7 is unused.
bool IsRotation(std::int32_t r) {
    // For 4 the two indices are 0 and 1, which is valid; for 0 both are 0, which is rejected. Bits
    // 4 to 6 may hold anything.
    const int first = r & 3;
    const int second = (r >> 2) & 3;
    return r >= 0 && r < 128 && first < 3 && second < 3 && first != second;
}

// One type serves transforms, groups and shapes: transforms and groups fill children, shapes fill
// models, and only transforms set a translation or name. The where text lets later graph errors
// name the chunk the node came from.
struct SceneNode {
    std::int32_t id = 0;
    std::string where;
    bool visited = false;
    glm::ivec3 translation{0};
    std::string name;
    std::vector<std::int32_t> children;
    std::vector<std::int32_t> models;
};

// A SIZE that still waits for its XYZI, with the byte at which its chunk starts for error
// messages.
struct PendingSize {
    glm::ivec3 size;
    std::size_t offset;
};

class VoxParser {
public:
    // Starting from the default palette gives a file without an RGBA chunk usable colours.
    explicit VoxParser(std::span<const std::uint8_t> bytes) : bytes_(bytes) {
        scene_.palette = VoxFile::DefaultPalette();
    }

    // The order matters: nodes may refer to nodes and models that come later in the file, so
    // references are resolved only after the last chunk. The scene is moved out at the end, so a
    // parser is good for one call.
    VoxScene Parse() {
        ReadHeader();
        ReadMain();
        CheckModels();
        PlaceModels();
        return std::move(scene_);
    }

private:
    void ReadHeader() {
        Cursor in(bytes_, 0, bytes_.size(), "file header");
        if (in.U32("magic") != ChunkId("VOX ")) Fail("bad magic at byte 0: not a .vox file (expected 'VOX ')");
        const std::uint32_t version = in.U32("version");
        if (version != 150 && version != 200)
            Fail("unsupported version " + std::to_string(version) + " at byte 4 (expected 150 or 200)");
    }

    void ReadMain() {
        Cursor header(bytes_, kFileHeaderBytes, bytes_.size(), "'MAIN' at byte 8");
        const std::uint32_t id = header.U32("chunk id");
        if (id != kMain) Fail("expected chunk 'MAIN' at byte 8, found " + IdText(id));
        // Both sizes are 32-bit values held in 64 bits, so their sum cannot wrap and slip past the
        // comparison below.
        const std::uint64_t content = header.U32("content size");
        const std::uint64_t children = header.U32("children size");
        const std::uint64_t declared = content + children;
        const std::uint64_t follow = header.Remaining();
        // The sizes must match exactly: extra bytes behind MAIN are refused as well as missing
        // ones.
        if (declared != follow)
            Fail(std::string("'MAIN' at byte 8: ") + (declared > follow ? "truncated: " : "") + "declares " +
                 std::to_string(declared) + " bytes of content and children, but " + std::to_string(follow) +
                 " bytes follow its header");
        // Content that MAIN itself may declare is skipped; the chunks of interest are its
        // children.
        ReadChildren(header.Offset() + content, bytes_.size());
    }

    void ReadChildren(std::size_t begin, std::size_t end) {
        std::size_t at = begin;
        while (at < end)
            at = ReadChunk(at, end);
    }

    // Reads the chunk at `at` inside a parent ending at `end`; returns where the next one starts.
    std::size_t ReadChunk(std::size_t at, std::size_t end) {
        // The header must fit inside the parent too, so a stray tail of fewer than 12 bytes fails
        // here. Since the returned position is at least 12 bytes further on, the loop in
        // ReadChildren comes to an end.
        Cursor header(bytes_, at, end, "chunk at byte " + std::to_string(at));
        const std::uint32_t id = header.U32("chunk id");
        const std::uint64_t content = header.U32("content size");
        const std::uint64_t children = header.U32("children size");
        const std::size_t contentBegin = at + kChunkHeaderBytes;
        if (content + children > header.Remaining())
            Fail(Where(id, at) + ": content size " + std::to_string(content) + " and children size " +
                 std::to_string(children) + " run past the end of its parent at byte " + std::to_string(end));
        // The body's cursor ends at the chunk's own content, so a reader cannot stray into the
        // next chunk. A chunk at byte 20 with 12 bytes of content and no children is read from 32
        // to 44, and the next starts at 44. Children of a nested chunk are stepped over unread.
        Cursor body(bytes_, contentBegin, contentBegin + content, Where(id, at));
        ReadContent(id, body);
        return contentBegin + content + children;
    }

    // A known chunk must be consumed to its last byte, while an unknown one returns early and
    // skips that check. A new case therefore needs a reader that goes through all the fields, even
    // those it discards.
    void ReadContent(std::uint32_t id, Cursor& in) {
        switch (id) {
        case kPack:
            ReadPack(in);
            break;
        case kSize:
            ReadSize(in);
            break;
        case kXyzi:
            ReadVoxels(in);
            break;
        case kRgba:
            ReadPalette(in);
            break;
        case kTransform:
            ReadTransform(in);
            break;
        case kGroup:
            ReadGroup(in);
            break;
        case kShape:
            ReadShape(in);
            break;
        case kLayer:
            ReadLayer(in);
            break;
        default:
            return; // MATL, rOBJ, rCAM, NOTE, IMAP and the like say nothing we use.
        }
        in.ExpectEnd();
    }

    void ReadPack(Cursor& in) {
        const std::uint32_t count = in.U32("model count");
        if (count > std::uint32_t(VoxFile::kMaxModels))
            Fail(in.WhereText() + ": " + std::to_string(count) + " models, more than " +
                 std::to_string(VoxFile::kMaxModels) + " models");
        // Only noted here: the number of models is not known until all chunks are read, so
        // CheckModels does the comparison.
        packCount_ = count;
        packWhere_ = in.WhereText();
    }

    // Each SIZE is paired with the XYZI after it. Two in a row would leave a size without voxels,
    // so the second fails.
    void ReadSize(Cursor& in) {
        if (pendingSize_)
            Fail(in.WhereText() + ": follows the 'SIZE' at byte " + std::to_string(pendingSize_->offset) +
                 " without an 'XYZI' between them");
        if (scene_.models.size() >= std::size_t(VoxFile::kMaxModels))
            Fail(in.WhereText() + ": more than " + std::to_string(VoxFile::kMaxModels) + " models");
        // The cursor stands at the start of the content, 12 bytes behind the chunk's header. This
        // must be computed before the reads below move it.
        const std::size_t offset = in.Offset() - kChunkHeaderBytes;
        glm::ivec3 size;
        size.x = in.I32("size x");
        size.y = in.I32("size y");
        size.z = in.I32("size z");
        for (int axis = 0; axis < 3; ++axis)
            if (size[axis] <= 0 || size[axis] > VoxFile::kMaxAxis)
                Fail(in.WhereText() + ": size " + SizeText(size) + " is outside 1.." +
                     std::to_string(VoxFile::kMaxAxis) + " per axis");
        pendingSize_ = PendingSize{size, offset};
    }

    void ReadVoxels(Cursor& in) {
        if (!pendingSize_) Fail(in.WhereText() + ": no 'SIZE' before it");
        VoxModel model;
        model.size = pendingSize_->size;
        // Using up the size makes an XYZI without its own SIZE fail instead of silently reusing
        // the previous one.
        pendingSize_.reset();
        const std::uint32_t count = in.Count("voxel count", 4);
        // The reservation is bounded because Count has already made sure that 4 bytes per voxel
        // are present.
        model.voxels.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i)
            model.voxels.push_back(ReadVoxel(in, model.size, i));
        scene_.models.push_back(std::move(model));
    }

    // Coordinates are unsigned bytes, so only the upper bound needs a test: an axis of size 10
    // takes 0 to 9. The index serves the error message only.
    static VoxVoxel ReadVoxel(Cursor& in, const glm::ivec3& size, std::uint32_t index) {
        VoxVoxel v{};
        v.x = in.U8();
        v.y = in.U8();
        v.z = in.U8();
        v.colorIndex = in.U8();
        if (v.x >= size.x || v.y >= size.y || v.z >= size.z)
            Fail(VoxelText(in, v, index) + " is outside the model size " + SizeText(size));
        if (v.colorIndex == 0) Fail(VoxelText(in, v, index) + " has colour index 0");
        return v;
    }

    static std::string VoxelText(const Cursor& in, const VoxVoxel& v, std::uint32_t index) {
        return in.WhereText() + ": voxel " + std::to_string(index) + " at (" + std::to_string(v.x) + ", " +
               std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
    }

    void ReadPalette(Cursor& in) {
        // The chunk's i-th colour is colour index i + 1; its last entry has no index.
        for (std::size_t i = 1; i <= 256; ++i) {
            // The 256th entry is read although it is dropped, because ExpectEnd wants the whole
            // chunk consumed.
            const std::uint32_t rgba = in.U32("colour");
            if (i < 256) scene_.palette[i] = rgba;
        }
        scene_.palette[0] = 0;
    }

    void ReadTransform(Cursor& in) {
        SceneNode node = BeginNode(in);
        ReadDict(in, [&](std::string_view key, std::string_view value) {
            if (key == "_name") node.name = value;
        });
        // A transform's single child goes into the same list as a group's children, so linking and
        // walking treat both kinds alike.
        node.children.push_back(in.I32("child node id"));
        in.I32("reserved id");
        in.I32("layer id");
        const std::uint32_t frames = in.Count("frame count", 4);
        for (std::uint32_t frame = 0; frame < frames; ++frame) {
            const glm::ivec3 translation = ReadFrame(in);
            // Only the first frame places the node. The later ones are still read, which checks
            // them and brings the cursor to the end.
            if (frame == 0) node.translation = translation;
        }
        AddNode(std::move(node), in);
    }

    // Without a "_t" entry the translation is zero. A rotation is checked for validity, but only
    // the translation is passed on.
    static glm::ivec3 ReadFrame(Cursor& in) {
        glm::ivec3 translation{0};
        ReadDict(in, [&](std::string_view key, std::string_view value) {
            if (key == "_t") translation = ParseTranslation(in, value);
            if (key == "_r") CheckRotation(in, value);
        });
        return translation;
    }

    static glm::ivec3 ParseTranslation(const Cursor& in, std::string_view text) {
        std::array<std::int32_t, 3> t{};
        if (!ParseInts(text, t)) Fail(in.WhereText() + ": bad translation " + Quoted(text));
        return {t[0], t[1], t[2]};
    }

    static void CheckRotation(const Cursor& in, std::string_view text) {
        std::array<std::int32_t, 1> r{};
        if (!ParseInts(text, r) || !IsRotation(r[0])) Fail(in.WhereText() + ": bad rotation " + Quoted(text));
    }

    void ReadGroup(Cursor& in) {
        SceneNode node = BeginNode(in);
        SkipDict(in);
        const std::uint32_t count = in.Count("child count", 4);
        node.children.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i)
            node.children.push_back(in.I32("child node id"));
        AddNode(std::move(node), in);
    }

    void ReadShape(Cursor& in) {
        SceneNode node = BeginNode(in);
        SkipDict(in);
        // An entry takes at least 8 bytes: the model id and the pair count of an empty dictionary.
        const std::uint32_t count = in.Count("model count", 8);
        node.models.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            node.models.push_back(in.I32("model id"));
            SkipDict(in);
        }
        AddNode(std::move(node), in);
    }

    // None of the values are kept; reading them checks the layout and satisfies ExpectEnd.
    static void ReadLayer(Cursor& in) {
        in.I32("layer id");
        SkipDict(in);
        in.I32("reserved id");
    }

    // The three node chunks all begin with their id, so this has to be the first read from the
    // chunk.
    static SceneNode BeginNode(Cursor& in) {
        SceneNode node;
        node.where = in.WhereText();
        node.id = in.I32("node id");
        return node;
    }

    void AddNode(SceneNode node, const Cursor& in) {
        if (nodes_.size() >= kMaxNodes)
            Fail(in.WhereText() + ": more than " + std::to_string(kMaxNodes) + " scene-graph nodes");
        const std::int32_t id = node.id;
        // emplace leaves an existing entry alone on a duplicate id and returns it, so the message
        // can name the chunk that used the id first.
        const auto [it, added] = nodes_.emplace(id, std::move(node));
        if (!added)
            Fail(in.WhereText() + ": node id " + std::to_string(id) + " is already used by the " + it->second.where);
    }

    // These conditions can be judged only after the last chunk: a SIZE still waiting, no model at
    // all, or a PACK count that disagrees. The PACK test is skipped when the file has no such
    // chunk.
    void CheckModels() const {
        if (pendingSize_) Fail(Where(kSize, pendingSize_->offset) + ": no 'XYZI' follows it");
        if (scene_.models.empty()) Fail("'MAIN' at byte 8: the file holds no model (no 'SIZE' and 'XYZI' pair)");
        if (packCount_ && *packCount_ != scene_.models.size())
            Fail(packWhere_ + ": says " + std::to_string(*packCount_) + " models, but the file holds " +
                 std::to_string(scene_.models.size()));
    }

    // Links every node to its parent, rejecting references to nothing and nodes with two parents,
    // so that what remains is a forest and a walk from the parentless nodes visits each node once.
    std::map<std::int32_t, std::int32_t> LinkParents() const {
        std::map<std::int32_t, std::int32_t> parentOf;
        for (const auto& [id, node] : nodes_) {
            for (std::int32_t child : node.children) {
                if (!nodes_.contains(child))
                    Fail(node.where + ": child node " + std::to_string(child) + " does not exist");
                // The map goes from child to parent, so a failed insertion means a second parent.
                // A group that lists the same child twice fails here as well.
                const auto [it, added] = parentOf.emplace(child, id);
                if (!added) {
                    const SceneNode& other = nodes_.at(it->second);
                    Fail(node.where + ": node " + std::to_string(child) + " already has a parent, the " + other.where);
                }
            }
            for (std::int32_t model : node.models)
                if (model < 0 || std::size_t(model) >= scene_.models.size())
                    Fail(node.where + ": model " + std::to_string(model) + " does not exist (the file holds " +
                         std::to_string(scene_.models.size()) + ")");
        }
        return parentOf;
    }

    // A node still to be walked, with what it inherits: the sum of the translations above it and
    // the nearest name. The sum is 64-bit because 4096 nodes of 32-bit translations stay below
    // 2^44. The name is a view of a string inside nodes_, which must not change during the walk.
    struct Visit {
        std::int32_t id;
        glm::i64vec3 translation;
        std::string_view name;
    };

    // Walks each tree from its root, a node that is nobody's child. A model that no shape refers
    // to is not an error; it keeps the translation and name it was created with.
    void PlaceModels() {
        const std::map<std::int32_t, std::int32_t> parentOf = LinkParents();
        std::vector<bool> placed(scene_.models.size(), false);
        for (const auto& [id, node] : nodes_)
            if (!parentOf.contains(id)) Walk(id, placed);
        // With one parent at most per node, whatever the walks from the roots missed hangs off a loop.
        for (const auto& [id, node] : nodes_)
            if (!node.visited)
                Fail(node.where + ": node " + std::to_string(id) + " lies on or below a cycle in the scene graph");
    }

    // Translations add up from the root down; the innermost transform with a name names the model.
    // A model shown by several shapes takes its place from the first one met.
    void Walk(std::int32_t root, std::vector<bool>& placed) {
        // An explicit stack keeps a deep graph from using up the call stack. Under a transform of
        // (10, 0, 0) and another of (0, 5, 0), a shape's models land at (10, 5, 0).
        std::vector<Visit> stack{{root, glm::i64vec3(0), {}}};
        while (!stack.empty()) {
            Visit visit = stack.back();
            stack.pop_back();
            SceneNode& node = nodes_.at(visit.id);
            node.visited = true;
            visit.translation += glm::i64vec3(node.translation);
            if (!node.name.empty()) visit.name = node.name;
            for (std::int32_t model : node.models)
                Place(node, model, visit, placed);
            // Pushed in reverse so that the first child is popped first. Models thus meet their
            // shapes in the order of the child lists, which decides the place of a model shown
            // more than once.
            for (auto child = node.children.rbegin(); child != node.children.rend(); ++child)
                stack.push_back({*child, visit.translation, visit.name});
        }
    }

    // Range is checked on the final sum, so a partial sum past 32 bits does no harm if
    // translations further down bring it back.
    void Place(const SceneNode& shape, std::int32_t index, const Visit& visit, std::vector<bool>& placed) {
        if (placed[std::size_t(index)]) return;
        placed[std::size_t(index)] = true;
        constexpr auto lo = std::int64_t(std::numeric_limits<std::int32_t>::min());
        constexpr auto hi = std::int64_t(std::numeric_limits<std::int32_t>::max());
        for (int axis = 0; axis < 3; ++axis)
            if (visit.translation[axis] < lo || visit.translation[axis] > hi)
                Fail(shape.where + ": the translations above it add up past 32 bits");
        VoxModel& model = scene_.models[std::size_t(index)];
        model.translation = glm::ivec3(visit.translation);
        model.name = std::string(visit.name);
    }

    std::span<const std::uint8_t> bytes_;
    VoxScene scene_;
    // Set from a SIZE until its XYZI arrives; empty at any other time.
    std::optional<PendingSize> pendingSize_;
    std::optional<std::uint32_t> packCount_;
    std::string packWhere_;
    // Ordered by id, so roots are walked in ascending order and the same file gives the same
    // result each time.
    std::map<std::int32_t, SceneNode> nodes_;
};

// Builds chunks in place: the header's sizes are patched once the content and children are out.
class ChunkWriter {
public:
    void U32(std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes_.push_back(std::uint8_t(value >> (8 * i)));
    }

    void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }

    void String(std::string_view text) {
        U32(std::uint32_t(text.size()));
        bytes_.insert(bytes_.end(), text.begin(), text.end());
    }

    // Pairs with an empty value are left out, so callers can pass an optional entry
    // unconditionally. The count precedes the pairs in the format, which is why they are gone
    // through twice.
    void Dict(std::initializer_list<std::pair<std::string_view, std::string_view>> pairs) {
        std::uint32_t count = 0;
        for (const auto& pair : pairs)
            count += pair.second.empty() ? 0 : 1;
        U32(count);
        for (const auto& [key, value] : pairs) {
            if (value.empty()) continue;
            String(key);
            String(value);
        }
    }

    // Returns the header's offset, not a pointer, because the buffer may move as it grows. The two
    // zeros hold the places of the content and children sizes.
    std::size_t Begin(std::uint32_t id) {
        const std::size_t at = bytes_.size();
        U32(id);
        U32(0);
        U32(0);
        return at;
    }

    // Must be called before any child is begun, or the child's bytes would count as content. For a
    // SIZE chunk at byte 20 the buffer ends at 44, giving 44 - 20 - 12 = 12. A chunk without
    // children needs no further call: its children size is already 0.
    void EndContent(std::size_t chunk) { Patch(chunk + 4, bytes_.size() - chunk - kChunkHeaderBytes); }

    void EndChildren(std::size_t chunk) {
        // Reads back the size that EndContent stored, so EndContent has to come first; what
        // follows the header and that content is the children.
        const std::size_t content = Read(chunk + 4);
        Patch(chunk + 8, bytes_.size() - chunk - kChunkHeaderBytes - content);
    }

    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    void Patch(std::size_t at, std::size_t value) {
        for (int i = 0; i < 4; ++i)
            bytes_[at + i] = std::uint8_t(value >> (8 * i));
    }

    std::uint32_t Read(std::size_t at) const {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= std::uint32_t(bytes_[at + i]) << (8 * i);
        return value;
    }

    std::vector<std::uint8_t> bytes_;
};

// SIZE goes directly before XYZI, the pairing that the reader insists on.
void WriteModel(ChunkWriter& out, const VoxModel& model) {
    const std::size_t size = out.Begin(kSize);
    out.I32(model.size.x);
    out.I32(model.size.y);
    out.I32(model.size.z);
    out.EndContent(size);
    const std::size_t xyzi = out.Begin(kXyzi);
    out.U32(std::uint32_t(model.voxels.size()));
    // One word per voxel, written low byte first, so the bytes come out as x, y, z, colour index,
    // the order ReadVoxel expects.
    for (const VoxVoxel& v : model.voxels)
        out.U32(std::uint32_t(v.x) | std::uint32_t(v.y) << 8 | std::uint32_t(v.z) << 16 |
                std::uint32_t(v.colorIndex) << 24);
    out.EndContent(xyzi);
}

void WriteTransform(ChunkWriter& out, std::int32_t id, std::int32_t child, std::int32_t layer, std::string_view name,
                    const glm::ivec3& t) {
    const std::size_t chunk = out.Begin(kTransform);
    out.I32(id);
    out.Dict({{"_name", name}});
    out.I32(child);
    out.I32(-1);
    out.I32(layer);
    out.U32(1);
    // A zero translation becomes an empty string, which Dict leaves out; ReadFrame turns the
    // missing entry back into zero.
    const std::string translation =
        t == glm::ivec3(0) ? "" : std::to_string(t.x) + " " + std::to_string(t.y) + " " + std::to_string(t.z);
    out.Dict({{"_t", translation}});
    out.EndContent(chunk);
}

// Root transform 0 holds group 1; model i sits in transform 2 + 2i over shape 3 + 2i.
void WriteSceneGraph(ChunkWriter& out, const std::vector<VoxModel>& models) {
    const auto count = std::int32_t(models.size());
    WriteTransform(out, 0, 1, -1, "", glm::ivec3(0));
    const std::size_t group = out.Begin(kGroup);
    out.I32(1);
    out.Dict({});
    out.U32(std::uint32_t(count));
    // Two models give the group the children 2 and 4, with shapes 3 and 5 below them. Ids must
    // stay unique and agree with the loop below, or reading the result back would fail.
    for (std::int32_t i = 0; i < count; ++i)
        out.I32(2 + 2 * i);
    out.EndContent(group);
    for (std::int32_t i = 0; i < count; ++i) {
        const VoxModel& model = models[std::size_t(i)];
        WriteTransform(out, 2 + 2 * i, 3 + 2 * i, 0, model.name, model.translation);
        const std::size_t shape = out.Begin(kShape);
        out.I32(3 + 2 * i);
        out.Dict({});
        out.U32(1);
        out.I32(i);
        out.Dict({});
        out.EndContent(shape);
    }
    // Describes layer 0, the one the model transforms refer to; the root transform carries -1
    // instead.
    const std::size_t layer = out.Begin(kLayer);
    out.I32(0);
    out.Dict({});
    out.I32(-1);
    out.EndContent(layer);
}

// Mirrors ReadPalette: slots 1 to 255 come first and a zero fills the 256th place, so slot 0 of
// the scene's palette is not written.
void WritePalette(ChunkWriter& out, const std::array<std::uint32_t, 256>& palette) {
    const std::size_t chunk = out.Begin(kRgba);
    for (std::size_t i = 1; i < 256; ++i)
        out.U32(palette[i]);
    out.U32(0);
    out.EndContent(chunk);
}

} // namespace

const std::array<std::uint32_t, 256>& VoxFile::DefaultPalette() {
    // Built on the first call and kept until the program ends, so the reference may be held.
    static const std::array<std::uint32_t, 256> palette = MakeDefaultPalette();
    return palette;
}

// The result has either a scene or an error message. Only VoxError is turned into a result; other
// exceptions, such as a failed allocation, pass through to the caller.
VoxReadResult VoxFile::Read(std::span<const std::uint8_t> bytes) {
    try {
        return {VoxParser(bytes).Parse(), {}};
    } catch (const VoxError& error) {
        return {std::nullopt, error.message};
    }
}

VoxReadResult VoxFile::ReadFile(const std::filesystem::path& path) {
    const std::string name = path.string();
    std::error_code ec;
    // The error_code overload reports a missing or unreadable path through ec instead of throwing,
    // which keeps it in the result like the other failures.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return {std::nullopt, name + ": cannot read: " + ec.message()};
    if (size > kMaxFileBytes)
        return {std::nullopt,
                name + ": " + std::to_string(size) + " bytes is more than the 256 MiB a model file may hold"};
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // Fails both when the file could not be opened and when it holds fewer bytes than its size
    // promised.
    if (!file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
        return {std::nullopt, name + ": cannot read"};
    VoxReadResult result = Read(bytes);
    if (!result.scene) result.error = name + ": " + result.error;
    return result;
}

std::vector<std::uint8_t> VoxFile::Write(const VoxScene& scene) {
    ChunkWriter out;
    out.U32(ChunkId("VOX "));
    out.U32(150);
    const std::size_t main = out.Begin(kMain);
    // MAIN has no content of its own, so it is closed at once, and the chunks written from here on
    // count as its children. EndChildren must therefore come after the last of them.
    out.EndContent(main);
    for (const VoxModel& model : scene.models)
        WriteModel(out, model);
    WriteSceneGraph(out, scene.models);
    WritePalette(out, scene.palette);
    out.EndChildren(main);
    return out.Take();
}

bool VoxFile::WriteFile(const std::filesystem::path& path, const VoxScene& scene, std::string* error) {
    const std::vector<std::uint8_t> bytes = Write(scene);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes what is still buffered, so a write that fails only at that point shows in
    // the stream state tested next.
    file.close();
    if (file) return true;
    // The message is optional: callers may pass null and rely on the return value alone.
    if (error) *error = path.string() + ": cannot write";
    return false;
}

} // namespace engine
