// The own-model rules: merge, hollow, limit, nearest palette colours, parts by height, colour merges.
#include "catalogue/OwnModelImporter.h"

#include "catalogue/CieLab.h"
#include "catalogue/GridOrder.h"
#include "catalogue/ModelImporter.h"
#include "catalogue/PictureVoxels.h"
#include "catalogue/VoxelShell.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <glm/common.hpp>
#include <glm/vector_relational.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <tuple>

namespace mt {

namespace {

namespace fs = std::filesystem;

// Turns the bytes of a .vox file or a picture into a voxel scene of coloured parts, or into an
// error with no scene. FromFile chooses the reader, and FromVox and FromPicture both end in
// FromVoxels, which measures, hollows, recolours, cuts into parts, merges colours and writes the
// scene. MapColours replaces the RGB value in each voxel's rgb by a palette number, so counting,
// splitting and merging colours must come after it. The box measured before hollowing is the one
// SceneOf places the parts by.
static_assert(OwnModelImporter::kMaxNumbersPerPart == ModelImporter::kMaxNumbersPerPart,
              "an own model's parts must fit the bucket row as catalogue parts do");

using Part = std::vector<SourceVoxel>;

// 200000 -> "200,000": counts a player reads.
std::string Count(long long n) {
    // A comma goes in where the digits left are a multiple of three: 1234567 gets one with 6 left
    // and one with 3 left. A minus sign would count as a digit, so n is zero or more.
    std::string digits = std::to_string(n), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

OwnModelImport Fail(std::string error) {
    OwnModelImport result;
    result.error = std::move(error);
    return result;
}

// Starts inside out, so the first Add sets both corners. Size has no meaning before that; both
// corners belong to the box, so 3 to 5 is a size of 3.
struct Box {
    glm::ivec3 lo{std::numeric_limits<int>::max()}, hi{std::numeric_limits<int>::min()};
    void Add(glm::ivec3 p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    glm::ivec3 Size() const { return hi - lo + 1; }
};

// Keeps the voxels that a face of which touches the air around the model; air sealed inside
// (or any voxel behind others on every side) can never be seen, so it is not played either.
std::vector<SourceVoxel> Hollow(const std::vector<SourceVoxel>& voxels) {
    std::vector<glm::ivec3> cells;
    cells.reserve(voxels.size());
    for (const SourceVoxel& v : voxels)
        cells.push_back(v.grid);
    // The answers are matched to voxels by index, so cells must keep the same length and order.
    const std::vector<bool> exposed = VoxelShell::Exposed(cells);
    std::vector<SourceVoxel> kept;
    kept.reserve(voxels.size());
    for (std::size_t i = 0; i < voxels.size(); ++i)
        if (exposed[i]) kept.push_back(voxels[i]);
    return kept;
}

// By place (x, then y, then z), voxels of one place in the order of their models: they were
// gathered model by model, and the order by grid key keeps equal places as they came.
void SortByPlace(std::vector<SourceVoxel>& voxels) {
    Box box;
    for (const SourceVoxel& v : voxels)
        box.Add(v.grid);
    // Widened to 64 bits so the subtraction in Fits cannot overflow. With no voxels the box is
    // still inside out, its negative span fits, and an empty list comes out.
    if (!GridOrder::Fits(glm::i64vec3(box.lo), glm::i64vec3(box.hi))) {
        // Too wide to be imported (the refusal follows); sorted all the same, one voxel a place.
        std::sort(voxels.begin(), voxels.end(), [](const SourceVoxel& a, const SourceVoxel& b) {
            // std::sort is not stable, so group breaks ties here; the lowest model number still
            // leads its place, as FromVox needs when it drops duplicates.
            return std::tie(a.grid.x, a.grid.y, a.grid.z, a.group) < std::tie(b.grid.x, b.grid.y, b.grid.z, b.group);
        });
        return;
    }
    // x takes the high bits and z the low ones, so rising keys give x, then y, then z: offsets (1,
    // 2, 3) become 65536 + 512 + 3 = 66051.
    const GridOrder::Keying keying{glm::i64vec3(box.lo), glm::i64vec3(box.hi), 0, 1, 2};
    std::vector<std::uint32_t> keys;
    keys.reserve(voxels.size());
    for (const SourceVoxel& v : voxels)
        keys.push_back(keying.Key(glm::i64vec3(v.grid)));
    std::vector<SourceVoxel> sorted;
    sorted.reserve(voxels.size());
    for (const std::uint32_t i : GridOrder::Of(keys))
        sorted.push_back(voxels[i]);
    voxels = std::move(sorted);
}

// The palette in CIELAB, number 0 (the neutral look) left out of every choice.
struct PaletteLab {
    // Indexed by palette number, so entry 0 is kept here although Nearest skips it.
    std::vector<glm::vec3> lab;

    explicit PaletteLab(const std::vector<std::uint32_t>& palette) {
        for (std::uint32_t rgb : palette)
            lab.push_back(CieLab::FromRgb(rgb));
    }
    int Nearest(glm::vec3 colour) const {
        // Needs a palette of at least two entries, which FromVoxels checks. On equal distance the
        // lower number stays, since only a strictly nearer one replaces it.
        int best = 1;
        for (int i = 2; i < static_cast<int>(lab.size()); ++i)
            if (CieLab::DeltaE(colour, lab[static_cast<std::size_t>(i)]) <
                CieLab::DeltaE(colour, lab[static_cast<std::size_t>(best)]))
                best = i;
        return best;
    }
    float Distance(int a, int b) const {
        return CieLab::DeltaE(lab[static_cast<std::size_t>(a)], lab[static_cast<std::size_t>(b)]);
    }
};

// The voxels' colours become palette numbers (kept in rgb from here on).
void MapColours(std::vector<SourceVoxel>& voxels, const PaletteLab& palette) {
    // Remembers the choice for each distinct colour, so the palette is searched once per colour
    // and not once per voxel.
    std::map<std::uint32_t, int> chosen;
    for (SourceVoxel& v : voxels) {
        auto [it, fresh] = chosen.try_emplace(v.rgb, 0);
        if (fresh) it->second = palette.Nearest(CieLab::FromRgb(v.rgb));
        v.rgb = static_cast<std::uint32_t>(it->second);
    }
}

std::set<int> Numbers(const Part& part) {
    std::set<int> numbers;
    for (const SourceVoxel& v : part)
        numbers.insert(static_cast<int>(v.rgb));
    return numbers;
}

// Contiguous height bands of about equal marble counts, lowest first; never more bands than layers.
std::vector<Part> Bands(const Part& part, int bands) {
    // The map walks layers from the lowest y up, which is what makes the bands contiguous. The
    // part must hold a voxel: with no layers the clamp below would have an upper bound under its
    // lower one.
    std::map<int, Part> layers;
    for (const SourceVoxel& v : part)
        layers[v.grid.y].push_back(v);
    bands = std::clamp(bands, 1, static_cast<int>(layers.size()));
    std::vector<Part> out(1);
    std::size_t done = 0;
    int layersLeft = static_cast<int>(layers.size());
    for (auto& [y, layer] : layers) {
        Part& band = out.back();
        // Counts the band now being filled as well as those still to come.
        const int bandsLeft = bands - static_cast<int>(out.size()) + 1;
        // done covers closed bands only, so the target is the average over the open band and the
        // later ones. With 15 marbles in the band, a layer of 12 and a target of 20, 15 + 6 passes
        // 20 and the band closes: 5 short is nearer than 7 over.
        const double target = static_cast<double>(part.size() - done) / bandsLeft;
        // Close this band before the layer when that lands nearer the target, or when every
        // band still to come needs a layer of its own.
        const bool closeBefore = !band.empty() && bandsLeft > 1 &&
                                 (layersLeft < bandsLeft ||
                                  static_cast<double>(band.size()) + static_cast<double>(layer.size()) * 0.5 > target);
        if (closeBefore) {
            // Read before emplace_back, which may move the parts and leave the reference dangling;
            // for the same reason the layer below goes into out.back() and not into band.
            done += band.size();
            out.emplace_back();
        }
        out.back().insert(out.back().end(), layer.begin(), layer.end());
        --layersLeft;
    }
    return out;
}

int BandCount(std::size_t marbles) {
    // Rounds up, so one marble beyond a full kMarblesPerBand asks for another band before the
    // clamp.
    const int wanted =
        static_cast<int>((marbles + OwnModelImporter::kMarblesPerBand - 1) / OwnModelImporter::kMarblesPerBand);
    return std::clamp(wanted, OwnModelImporter::kMinBands, OwnModelImporter::kMaxBands);
}

// A part of the file's own with too many colours is cut by height, as few cuts as will do.
std::vector<Part> SplitByColours(const Part& part, std::size_t room) {
    for (std::size_t pieces = 1; pieces <= room; ++pieces) {
        std::vector<Part> bands = Bands(part, static_cast<int>(pieces));
        const bool fits = std::all_of(bands.begin(), bands.end(), [](const Part& b) {
            return static_cast<int>(Numbers(b).size()) <= OwnModelImporter::kMaxNumbersPerPart;
        });
        if (fits || bands.size() < pieces) return bands; // no more layers to cut between: merge
    }
    // Even the finest cut allowed leaves a piece with too many colours; MergeColours brings such
    // pieces down to the limit later.
    return Bands(part, static_cast<int>(room));
}

// The file's models, lowest first (by their lowest voxel, then their middle).
std::vector<Part> Groups(const std::vector<SourceVoxel>& voxels) {
    // Keyed by model number, so parts start in file order, and the stable sort keeps that order
    // for equal keys. A model with no voxel left after hollowing gets no part.
    std::map<int, Part> byGroup;
    for (const SourceVoxel& v : voxels)
        byGroup[v.group].push_back(v);
    std::vector<Part> parts;
    for (auto& [group, part] : byGroup)
        parts.push_back(std::move(part));
    const auto key = [](const Part& p) {
        int lo = std::numeric_limits<int>::max();
        long long sum = 0;
        for (const SourceVoxel& v : p) {
            lo = std::min(lo, v.grid.y);
            sum += v.grid.y;
        }
        // The mean height breaks ties between equal lowest voxels: heights 0, 0, 3 average 1 and
        // come before 0, 4, which average 2.
        return std::pair(lo, static_cast<double>(sum) / static_cast<double>(p.size()));
    };
    std::stable_sort(parts.begin(), parts.end(), [&](const Part& a, const Part& b) { return key(a) < key(b); });
    return parts;
}

// Nearest pair first, the rarer colour of the pair taking the commoner one's number.
std::string MergeColours(Part& part, std::size_t index, const PaletteLab& palette) {
    std::map<int, int> counts;
    for (const SourceVoxel& v : part)
        ++counts[static_cast<int>(v.rgb)];
    const std::size_t before = counts.size();
    std::map<int, int> into;
    std::vector<std::string> steps;
    // Each round removes one number, so the loop ends. Distances are taken between the palette
    // colours themselves, not a blend of what was merged.
    while (static_cast<int>(counts.size()) > OwnModelImporter::kMaxNumbersPerPart) {
        std::pair<int, int> pair{0, 0};
        float best = std::numeric_limits<float>::max();
        for (auto a = counts.begin(); a != counts.end(); ++a)
            for (auto b = std::next(a); b != counts.end(); ++b)
                if (const float d = palette.Distance(a->first, b->first); d < best) {
                    best = d;
                    pair = {a->first, b->first};
                }
        // On equal counts the higher number goes, because the map hands out pairs with the lower
        // one first. The survivor takes over the count, so later rounds weigh it with all it has
        // absorbed.
        auto [gone, kept] = counts[pair.first] < counts[pair.second] ? pair : std::pair(pair.second, pair.first);
        counts[kept] += counts[gone];
        counts.erase(gone);
        // Earlier merges are pointed at the new survivor: after 7 into 5 and 5 into 2, both 7 and
        // 5 lead to 2, so one lookup per voxel is enough at the end.
        for (auto& [from, to] : into)
            if (to == gone) to = kept;
        into[gone] = kept;
        steps.push_back(fmt::format("{} into {}", gone, kept));
    }
    if (into.empty()) return {};
    for (SourceVoxel& v : part)
        if (const auto it = into.find(static_cast<int>(v.rgb)); it != into.end())
            v.rgb = static_cast<std::uint32_t>(it->second);
    return fmt::format("part {}: {} colours merged into {} ({})", index + 1, before, counts.size(),
                       fmt::join(steps, ", "));
}

engine::VoxScene SceneOf(const std::vector<Part>& parts, const Box& box, const std::vector<std::uint32_t>& palette) {
    engine::VoxScene scene;
    // The game's grid is (x, z up -> y, y -> z) of the file's; a part's box is the model's and its
    // translation the box's middle.
    const glm::ivec3 size = box.Size();
    const glm::ivec3 fileSize(size.x, size.z, size.y);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        engine::VoxModel& model = scene.models.emplace_back();
        // Each part gets the whole model's box, so all share one frame. GridPosition subtracts
        // size / 2 in whole numbers and the translation adds the same half, so odd sizes cancel
        // too: 5 / 2 is 2 both times.
        model.size = fileSize;
        // The model's lowest corner stays where the file had it, so a changed file's voxels
        // keep their places and saved progress can find them again.
        model.translation = fileSize / 2 + glm::ivec3(box.lo.x, box.lo.z, box.lo.y);
        model.name = fmt::format("part {}", i + 1);
        model.voxels.reserve(parts[i].size());
        for (const SourceVoxel& v : parts[i]) {
            // Offsets from the box's corner are never negative, and FromVoxels has limited the
            // span to kMaxAxis before they are narrowed to bytes.
            const glm::ivec3 p = v.grid - box.lo;
            model.voxels.push_back({static_cast<std::uint8_t>(p.x), static_cast<std::uint8_t>(p.z),
                                    static_cast<std::uint8_t>(p.y), static_cast<std::uint8_t>(v.rgb)});
        }
    }
    // Swaps red and blue and sets full alpha: 0x112233 becomes 0xFF332211. The shorter of the two
    // palettes ends the loop.
    for (std::size_t n = 0; n < palette.size() && n < scene.palette.size(); ++n)
        scene.palette[n] =
            0xFF000000u | (palette[n] & 0xFFu) << 16 | (palette[n] & 0xFF00u) | (palette[n] >> 16 & 0xFFu);
    return scene;
}

std::vector<std::uint8_t> ReadBytes(const fs::path& file, std::string& error) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec) {
        error = "cannot read it: " + ec.message();
        return {};
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::ifstream in(file, std::ios::binary);
    // A failed open also ends up here, since reading from that stream fails. A file of zero bytes
    // reads without error, so FromFile tests for emptiness itself.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        error = "cannot read it";
    return bytes;
}

std::string Lower(std::string text) {
    // std::tolower is undefined for negative values, which a plain char can have, hence the cast
    // to unsigned char.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

std::string OwnModelImport::Report() const {
    if (!scene) return error;
    const std::size_t parts = scene->models.size();
    std::string text = fmt::format("{} part{}, {} marbles ({} interior voxels dropped)", parts, parts == 1 ? "" : "s",
                                   Count(marbles), Count(dropped));
    for (const std::string& merge : merges)
        text += "; " + merge;
    return text;
}

OwnModelImport OwnModelImporter::FromVoxels(std::vector<SourceVoxel> voxels, bool byGroup,
                                            const std::vector<std::uint32_t>& palette) {
    if (voxels.empty()) return Fail("holds no voxels");
    // Number 0 is never chosen, so at least one more entry is needed.
    if (palette.size() < 2) return Fail("there is no palette to colour it with");
    Box box;
    for (const SourceVoxel& v : voxels)
        box.Add(v.grid);
    for (int axis = 0; axis < 3; ++axis)
        if (box.Size()[axis] > kMaxAxis)
            return Fail(fmt::format("it spans {} voxels along {}, more than the {} a model may", box.Size()[axis],
                                    "xyz"[axis], kMaxAxis));
    OwnModelImport result;
    result.sourceVoxels = static_cast<int>(voxels.size());
    std::vector<SourceVoxel> kept = Hollow(voxels);
    result.marbles = static_cast<int>(kept.size());
    result.dropped = result.sourceVoxels - result.marbles;
    if (result.marbles > kMaxMarbles)
        return Fail(fmt::format("{} marbles after hollowing, more than the limit of {}", Count(result.marbles),
                                Count(kMaxMarbles)));
    const PaletteLab lab(palette);
    MapColours(kept, lab);
    std::vector<Part> parts;
    // A single group is handled like no groups at all: it is cut into height bands by marble
    // count, while several groups keep their own borders and are cut only for their colours.
    const std::vector<Part> groups = byGroup ? Groups(kept) : std::vector<Part>{};
    if (groups.size() > 1) {
        for (std::size_t i = 0; i < groups.size(); ++i) {
            // Holds back one slot for each group still to come: with 10 slots, 3 parts made and 2
            // groups after this one, room is 5.
            const std::size_t room = static_cast<std::size_t>(kMaxParts) - parts.size() - (groups.size() - i - 1);
            for (Part& piece : SplitByColours(groups[i], room))
                parts.push_back(std::move(piece));
        }
    } else {
        parts = Bands(kept, BandCount(kept.size()));
    }
    // Merging waits until the cuts are made, as a smaller part may already be within the colour
    // limit and lose nothing.
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (std::string merge = MergeColours(parts[i], i, lab); !merge.empty())
            result.merges.push_back(std::move(merge));
    result.scene = SceneOf(parts, box, palette);
    return result;
}

OwnModelImport OwnModelImporter::FromVox(std::span<const std::uint8_t> bytes,
                                         const std::vector<std::uint32_t>& palette) {
    engine::VoxReadResult read = engine::VoxFile::Read(bytes);
    if (!read.scene) return Fail(read.error);
    // Translations are 32-bit: a model placed that far out is refused, not wrapped.
    for (const engine::VoxModel& model : read.scene->models)
        if (glm::any(glm::greaterThan(glm::abs(glm::i64vec3(model.translation)), glm::i64vec3(1 << 28))))
            return Fail("a model is placed too far out to be merged with the others");
    std::vector<SourceVoxel> voxels;
    for (std::size_t m = 0; m < read.scene->models.size(); ++m) {
        const engine::VoxModel& model = read.scene->models[m];
        for (const engine::VoxVoxel& v : model.voxels) {
            // The translation limit above keeps these coordinates near 2^28 at most, so they fit
            // an int and so does the difference of two of them.
            const glm::i64vec3 grid = ModelImporter::GridPosition(model, v);
            const std::uint32_t abgr = read.scene->palette[v.colorIndex];
            // The reverse of the palette packing in SceneOf, with alpha dropped.
            const std::uint32_t rgb = (abgr & 0xFFu) << 16 | (abgr & 0xFF00u) | (abgr >> 16 & 0xFFu);
            voxels.push_back({glm::ivec3(grid), rgb, static_cast<int>(m)});
        }
    }
    // Where two models put a voxel in one place, the first model's stays.
    SortByPlace(voxels);
    // std::unique compares neighbours only, so the sort by place has to come first.
    voxels.erase(std::unique(voxels.begin(), voxels.end(),
                             [](const SourceVoxel& a, const SourceVoxel& b) { return a.grid == b.grid; }),
                 voxels.end());
    return FromVoxels(std::move(voxels), true, palette);
}

OwnModelImport OwnModelImporter::FromPicture(std::span<const std::uint8_t> bytes,
                                             const std::vector<std::uint32_t>& palette) {
    PictureVoxels::Image image;
    std::string error;
    if (!PictureVoxels::Decode(bytes, image, error)) return Fail(error);
    image = PictureVoxels::Downscale(image, kPictureSide);
    PictureVoxels::Quantise(image, kPictureColours);
    OwnModelImport result = FromVoxels(PictureVoxels::Extrude(image, kPictureDepth), false, palette);
    // Matches the exact text FromVoxels returns for an empty list, so the two strings must change
    // together.
    if (!result.scene && result.error == "holds no voxels") result.error = "holds no opaque pixel";
    return result;
}

bool OwnModelImporter::IsPictureFile(const fs::path& file) {
    const std::string ext = Lower(file.extension().string());
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

bool OwnModelImporter::IsModelFile(const fs::path& file) {
    return IsPictureFile(file) || Lower(file.extension().string()) == ".vox";
}

OwnModelImport OwnModelImporter::FromFile(const fs::path& file, const std::vector<std::uint32_t>& palette) {
    std::string error;
    const std::vector<std::uint8_t> bytes = ReadBytes(file, error);
    OwnModelImport result;
    if (!error.empty()) {
        result = Fail(error);
    } else if (bytes.empty()) {
        result = Fail("the file is empty");
    } else {
        // The length test comes first, so a file shorter than the signature is never read past its
        // end.
        const auto starts = [&bytes](std::initializer_list<std::uint8_t> magic) {
            return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
        };
        const bool png = starts({0x89, 'P', 'N', 'G'});
        const bool jpeg = starts({0xFF, 0xD8, 0xFF});
        // Content outranks the name: a PNG named .vox is read as a picture, and a .png that starts
        // with "VOX " as a model. The extension decides only when no signature matches, which
        // leaves the picture decoder to report the error.
        if (png || jpeg || (IsPictureFile(file) && !starts({'V', 'O', 'X', ' '}))) result = FromPicture(bytes, palette);
        else result = FromVox(bytes, palette);
    }
    // Added once here, so the other functions return errors without the path.
    if (!result.scene) result.error = file.string() + ": " + result.error;
    return result;
}

} // namespace mt
