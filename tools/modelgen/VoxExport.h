// Turns a built model into the .vox scene the game reads: a hollow shell, one model per part.
#pragma once

#include "BuiltModel.h"

#include "engine/resources/VoxFile.h"

namespace modelgen {

class VoxExport {
public:
    // Parts are the horizontal bands between the model's cuts, lowest first; each part's voxels
    // keep their place through its translation (a voxel v of a model of size s sits at
    // translation + v - s/2). The model is centred on x and y and stands on z = 0.
    static engine::VoxScene ToScene(BuiltModel model, const std::array<std::uint32_t, 256>& palette);
};

}  // namespace modelgen
