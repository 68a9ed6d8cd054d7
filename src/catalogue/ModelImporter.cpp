// Checks a .vox scene against the content rules and builds its model template, prepared for play.
#include "catalogue/ModelImporter.h"

#include "catalogue/DataAsset.h"
#include "catalogue/GridOrder.h"
#include "catalogue/ModelGrid.h"
#include "core/ModelController.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <glm/common.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <optional>
#include <set>
#include <tuple>

namespace mt {

namespace {

using Position64 = glm::i64vec3;

// How much higher a part rests than the one before it when its marbles start lower.
constexpr float kRestStep = 0.004f;

struct PlacedVoxel {
    Position64 grid; // game grid, y up
    int number;
};

std::string PartLabel(std::size_t index, const engine::VoxModel& model) {
    return model.name.empty() ? fmt::format("part {}", index + 1) : fmt::format("part {} '{}'", index + 1, model.name);
}

std::string VoxelText(const engine::VoxVoxel& v) { return fmt::format("voxel ({}, {}, {})", v.x, v.y, v.z); }

// Colour numbers of one part, or what breaks the palette and bucket rules.
std::string CheckNumbers(std::size_t index, const engine::VoxModel& model, int paletteSize, std::set<int>& numbers) {
    std::array<bool, 256> used{}; // a colour number is a byte
    for (const engine::VoxVoxel& v : model.voxels) {
        if (v.colorIndex >= paletteSize)
            return fmt::format("{}: colour number {} at {} has no palette entry (the palette has numbers 0 to {})",
                               PartLabel(index, model), v.colorIndex, VoxelText(v), paletteSize - 1);
        used[v.colorIndex] = true;
    }
    for (std::size_t n = 0; n < used.size(); ++n)
        if (used[n]) numbers.insert(static_cast<int>(n));
    if (static_cast<int>(numbers.size()) > ModelImporter::kMaxNumbersPerPart)
        return fmt::format("{}: {} colour numbers ({}), more than the {} buckets of the bucket row",
                           PartLabel(index, model), numbers.size(), fmt::join(numbers, ", "),
                           ModelImporter::kMaxNumbersPerPart);
    return {};
}

// Two marbles in one place cannot be told apart by the player, and one of them hides the other.
// Also keeps the whole model within the per-axis bound of a single model. Sorted rather than
// hashed: a hash map of a hundred thousand positions spends its time in cache misses; ordered by
// grid key when the model is within the per-axis bound, as it nearly always is. Of all
// voxels standing where an earlier one stands, the first in file order is named.
std::string CheckPlacement(const engine::VoxScene& scene) {
    struct Placed {
        Position64 grid;
        std::size_t part; // its index is the voxel's place in the file
    };
    std::vector<Placed> placed;
    Position64 lo(INT64_MAX), hi(INT64_MIN);
    for (std::size_t i = 0; i < scene.models.size(); ++i)
        for (const engine::VoxVoxel& v : scene.models[i].voxels) {
            const Position64 p = ModelImporter::GridPosition(scene.models[i], v);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
            placed.push_back({p, i});
        }
    // Voxel indices by place, equal places in file order.
    std::vector<std::uint32_t> order;
    if (GridOrder::Fits(lo, hi)) {
        const GridOrder::Keying keying{lo, hi, 0, 1, 2};
        std::vector<std::uint32_t> keys;
        keys.reserve(placed.size());
        for (const Placed& p : placed)
            keys.push_back(keying.Key(p.grid));
        order = GridOrder::Of(keys);
    } else {
        order.resize(placed.size());
        std::iota(order.begin(), order.end(), 0u);
        std::sort(order.begin(), order.end(), [&placed](std::uint32_t a, std::uint32_t b) {
            const Position64 &pa = placed[a].grid, &pb = placed[b].grid;
            return std::tie(pa.x, pa.y, pa.z, a) < std::tie(pb.x, pb.y, pb.z, b);
        });
    }
    const auto at = [&](std::size_t k) { return placed[order[k]].grid; };
    std::optional<std::uint32_t> second; // the first voxel in file order that stands on another
    std::uint32_t first = 0;             // the earliest voxel at its place
    for (std::size_t k = 1; k < order.size(); ++k) {
        if (at(k) != at(k - 1) || (k >= 2 && at(k - 2) == at(k))) continue;
        if (!second || order[k] < *second) {
            second = order[k];
            first = order[k - 1];
        }
    }
    if (second) {
        const std::size_t part = placed[*second].part, firstPart = placed[first].part;
        const engine::VoxModel& model = scene.models[part];
        std::size_t before = 0;
        for (std::size_t i = 0; i < part; ++i)
            before += scene.models[i].voxels.size();
        return fmt::format("{}: {} stands where {} already has a marble", PartLabel(part, model),
                           VoxelText(model.voxels[*second - before]),
                           firstPart == part ? std::string("the same part")
                                             : PartLabel(firstPart, scene.models[firstPart]));
    }
    for (int axis = 0; axis < 3; ++axis) {
        const std::int64_t span = hi[axis] - lo[axis] + 1;
        if (span > engine::VoxFile::kMaxAxis)
            return fmt::format("the parts together span {} voxels along the file's {}, more than {}", span, "xzy"[axis],
                               engine::VoxFile::kMaxAxis);
    }
    return {};
}

// The voxels of each part in the game's grid, ordered by depth, then across from the right,
// then by height, so that marble order (and with it every saved id) depends only on where the
// voxels are, never on the order a voxel editor happens to store them in. It is the order the
// part's preparation sorts its marbles into (its sort is stable, and equal depth and across
// leaves them by height), so preparation finds every marble in place and moves none: moving
// them one by one costs time in the square of a part's size. The placement check has passed, so
// places are distinct and within the per-axis bound: ordering by grid key gives that one order.
std::vector<std::vector<PlacedVoxel>> PlaceParts(const engine::VoxScene& scene) {
    std::vector<std::vector<PlacedVoxel>> parts;
    for (const engine::VoxModel& model : scene.models) {
        std::vector<PlacedVoxel> placed;
        placed.reserve(model.voxels.size());
        Position64 lo(INT64_MAX), hi(INT64_MIN);
        for (const engine::VoxVoxel& v : model.voxels) {
            placed.push_back({ModelImporter::GridPosition(model, v), v.colorIndex});
            lo = glm::min(lo, placed.back().grid);
            hi = glm::max(hi, placed.back().grid);
        }
        const GridOrder::Keying keying{lo, hi, 2, 0, 1, 0};
        std::vector<std::uint32_t> keys;
        keys.reserve(placed.size());
        for (const PlacedVoxel& p : placed)
            keys.push_back(keying.Key(p.grid));
        auto& part = parts.emplace_back();
        part.reserve(placed.size());
        for (const std::uint32_t i : GridOrder::Of(keys))
            part.push_back(placed[i]);
    }
    return parts;
}

// Model units of a grid cell: centred across (x) and in depth (z), standing on y = 0, scaled so
// the longest side is the standard size. Cells are counted from the model's lowest corner
// first, which the placement check keeps within 256.
struct GridFrame {
    Position64 lo;
    glm::vec3 origin; // from lo, in cells
    float cell;       // model units per cell

    static GridFrame Of(const std::vector<std::vector<PlacedVoxel>>& parts) {
        Position64 lo(INT64_MAX), hi(INT64_MIN);
        for (const auto& part : parts)
            for (const PlacedVoxel& m : part) {
                lo = glm::min(lo, m.grid);
                hi = glm::max(hi, m.grid);
            }
        const Position64 span = hi - lo;
        const glm::vec3 mid = glm::vec3(span) * 0.5f;
        const long long longest = std::max({span.x, span.y, span.z}) + 1;
        return {lo, glm::vec3(mid.x, 0.0f, mid.z), ModelImporter::CellSize(longest)};
    }
    glm::vec3 ToModel(Position64 grid) const { return (glm::vec3(grid - lo) - origin) * cell; }
};

void AddMarble(engine::Transform& part, glm::vec3 localPosition, float size, const engine::MaterialRef& material,
               const DataAsset& asset) {
    engine::GameObject* marble = engine::GameObject::CreateTemplate("Marble", &part);
    engine::Transform& t = marble->GetTransform();
    t.SetLocalPosition(localPosition);
    t.SetLocalScale(glm::vec3(size));
    marble->AddComponent<engine::MeshFilter>()->sharedMesh = asset.MeshDefault;
    marble->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
}

engine::GameObject* BuildTree(const engine::VoxScene& scene, TypeModel type, const DataAsset& asset) {
    const auto parts = PlaceParts(scene);
    const GridFrame frame = GridFrame::Of(parts);
    engine::GameObject* root = engine::GameObject::CreateTemplate(TypeModelName(type));
    root->AddComponent<ModelController>()->type = type;
    auto* grid = root->AddComponent<ModelGrid>();
    grid->origin = glm::dvec3(frame.lo) + glm::dvec3(frame.origin);
    grid->cell = frame.cell;
    float restHeight = 0.0f;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto slot = static_cast<TypePart>(i);
        engine::GameObject* part = engine::GameObject::CreateTemplate(TypePartName(slot), &root->GetTransform());
        // A part rests at the height of its lowest marble (marbles are sorted by height, so the
        // first one), and never at or below the part before it: the model's height sort then
        // keeps the file's order, which is the colouring order.
        const float lowest = frame.ToModel(parts[i].front().grid).y;
        restHeight = i == 0 ? lowest : std::max(lowest, restHeight + kRestStep);
        const glm::vec3 rest(0.0f, restHeight, 0.0f);
        part->GetTransform().SetLocalPosition(rest);
        for (const PlacedVoxel& m : parts[i])
            AddMarble(part->GetTransform(), frame.ToModel(m.grid) - rest, frame.cell,
                      asset.listMaterials[static_cast<std::size_t>(m.number)], asset);
    }
    return root;
}

} // namespace

float ModelImporter::CellSize(long long longestSideCells) {
    return CatalogueLimits::kStandardSize / static_cast<float>(std::max(1LL, longestSideCells));
}

int ModelImporter::Summary::Marbles() const { return std::accumulate(marblesPerPart.begin(), marblesPerPart.end(), 0); }

glm::i64vec3 ModelImporter::GridPosition(const engine::VoxModel& model, const engine::VoxVoxel& voxel) {
    const glm::i64vec3 file =
        glm::i64vec3(model.translation) + glm::i64vec3(voxel.x, voxel.y, voxel.z) - glm::i64vec3(model.size / 2);
    return {file.x, file.z, file.y};
}

std::string ModelImporter::Check(const engine::VoxScene& scene, int paletteSize, Summary* summary) {
    if (scene.models.empty()) return "holds no part";
    if (static_cast<int>(scene.models.size()) > kMaxParts)
        return fmt::format("{} parts, more than the {} part slots", scene.models.size(), kMaxParts);
    Summary found;
    for (std::size_t i = 0; i < scene.models.size(); ++i) {
        const engine::VoxModel& model = scene.models[i];
        if (model.voxels.empty()) return fmt::format("{} has no voxel", PartLabel(i, model));
        std::set<int> numbers;
        if (std::string problem = CheckNumbers(i, model, paletteSize, numbers); !problem.empty()) return problem;
        found.marblesPerPart.push_back(static_cast<int>(model.voxels.size()));
        found.numbersPerPart.emplace_back(numbers.begin(), numbers.end());
    }
    if (std::string problem = CheckPlacement(scene); !problem.empty()) return problem;
    if (summary) *summary = std::move(found);
    return {};
}

ModelImporter::Checked ModelImporter::Read(const std::filesystem::path& file, int paletteSize) {
    engine::VoxReadResult read = engine::VoxFile::ReadFile(file);
    if (!read.scene) return {std::nullopt, {}, read.error};
    Checked checked;
    if (std::string problem = Check(*read.scene, paletteSize, &checked.summary); !problem.empty()) {
        checked.error = file.string() + ": " + problem;
        return checked;
    }
    checked.scene = std::move(read.scene);
    return checked;
}

engine::GameObject* ModelImporter::Build(const engine::VoxScene& scene, TypeModel type, std::string* error) {
    auto fail = [error](std::string message) -> engine::GameObject* {
        if (error) *error = std::move(message);
        return nullptr;
    };
    const DataAsset* asset = DataAsset::Shared();
    if (asset == nullptr)
        return fail(fmt::format("no shared materials asset at '{}' to colour it with", DataAsset::kPath));
    if (std::string problem = Check(scene, static_cast<int>(asset->listMaterials.size())); !problem.empty())
        return fail(std::move(problem));
    engine::GameObject* root = BuildTree(scene, type, *asset);
    if (!root->GetComponent<ModelController>()->SetUpCompoment()) {
        engine::GameObject::DestroyImmediate(root);
        return fail("its preparation failed (see the lines above)");
    }
    return root;
}

engine::GameObject* ModelImporter::Import(const std::filesystem::path& file, TypeModel type, std::string* error) {
    const engine::VoxReadResult read = engine::VoxFile::ReadFile(file);
    if (!read.scene) {
        if (error) *error = read.error;
        return nullptr;
    }
    engine::GameObject* root = Build(*read.scene, type, error);
    if (root == nullptr && error) *error = file.string() + ": " + *error;
    return root;
}

} // namespace mt
