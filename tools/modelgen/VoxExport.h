// Turns a built model into the .vox scene the game reads: a hollow shell, one model per part.
#pragma once

#include "BuiltModel.h"

#include "engine/resources/VoxFile.h"

namespace modelgen {

class VoxExport {
public:
    // Parts are the horizontal bands between the model's cuts, lowest first; each part's voxels
    // keep their place through its translation (a voxel v of a model of size s sits at
    // translation + v - s/2). Grid cell p lands at origin + p.
    static engine::VoxScene ToScene(BuiltModel model, const std::array<std::uint32_t, 256>& palette, glm::ivec3 origin);
    // The origin that centres the model's filled cells on x and y and stands its lowest on z = 0.
    static glm::ivec3 StandingCentred(const VoxelGrid& grid);
};

} // namespace modelgen
