// Band splitting and placement of a generated model in .vox terms.
#include "VoxExport.h"

#include <glm/common.hpp>
#include <glm/vector_relational.hpp>

#include <algorithm>
#include <climits>

namespace modelgen {

namespace {

// Turns a grid into scene parts: the shell is sorted by height into bands, and each band that
// holds voxels becomes one model with its own tight box. Bands are chosen by grid z, before the
// origin is added, so moving the model does not change its split.
struct PlacedVoxel {
    glm::ivec3 position;
    std::uint8_t colour;
};

std::size_t BandOf(int z, const std::vector<int>& cuts) {
    // Cuts must ascend, and a cell on a cut belongs to the band above: with 5, 10, 15, 20, z 4
    // gives 0, z 5 gives 1 and z 20 gives 4.
    return static_cast<std::size_t>(std::upper_bound(cuts.begin(), cuts.end(), z) - cuts.begin());
}

engine::VoxModel ToModel(const std::vector<PlacedVoxel>& voxels, std::size_t index) {
    // Needs at least one voxel; ToScene skips empty bands.
    glm::ivec3 lo(INT_MAX);
    glm::ivec3 hi(INT_MIN);
    for (const PlacedVoxel& v : voxels) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    engine::VoxModel model;
    model.size = hi - lo + 1;
    // Integer halves cancel on reading: lo 3 and size 5 give 5, and local 0 returns to 5 - 2 = 3.
    model.translation = lo + model.size / 2;
    model.name = "Part_" + std::to_string(index + 1);
    for (const PlacedVoxel& v : voxels) {
        const glm::ivec3 local = v.position - lo;
        model.voxels.push_back({static_cast<std::uint8_t>(local.x), static_cast<std::uint8_t>(local.y),
                                static_cast<std::uint8_t>(local.z), v.colour});
    }
    return model;
}

} // namespace

glm::ivec3 VoxExport::StandingCentred(const VoxelGrid& grid) {
    const VoxelGrid::Bounds b = grid.FilledBounds();
    const glm::ivec3 extent = b.hi - b.lo + 1;
    return {-(b.lo.x + extent.x / 2), -(b.lo.y + extent.y / 2), -b.lo.z};
}

engine::VoxScene VoxExport::ToScene(BuiltModel model, const std::array<std::uint32_t, 256>& palette,
                                    glm::ivec3 origin) {
    // Hollowing before the split leaves no walls where bands meet.
    model.grid.Hollow();
    const glm::ivec3 size = model.grid.Size();
    std::vector<std::vector<PlacedVoxel>> bands(model.cuts.size() + 1);
    // z outermost, then y, then x: the voxel order inside each part is fixed by position alone.
    for (int z = 0; z < size.z; ++z) {
        for (int y = 0; y < size.y; ++y) {
            for (int x = 0; x < size.x; ++x) {
                const std::uint8_t colour = model.grid.At({x, y, z});
                if (colour != 0) bands[BandOf(z, model.cuts)].push_back({glm::ivec3(x, y, z) + origin, colour});
            }
        }
    }
    engine::VoxScene scene;
    scene.palette = palette;
    for (const auto& band : bands) {
        // Numbering by models already added keeps part names free of gaps.
        if (!band.empty()) scene.models.push_back(ToModel(band, scene.models.size()));
    }
    return scene;
}

} // namespace modelgen
