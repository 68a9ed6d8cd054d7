// Brings a model edited in another voxel editor back into the catalogue's form.
#pragma once

#include "Palette.h"

#include "engine/resources/VoxFile.h"

#include <string>

namespace modelgen {

// goxel 0.11 (Debian's) exports every .vox as one merged model with a palette of its own
// numbering. This puts the edit back: colours become colour numbers again by their RGB, and the
// voxels are cut into the original file's parts by the original parts' heights.
class EditedModel {
public:
    struct Result {
        engine::VoxScene scene;
        int recolouredVoxels = 0; // voxels whose colour was not a palette colour, moved to the nearest
    };

    static Result Restore(const engine::VoxScene& edited, const engine::VoxScene& original, const Palette& palette);

private:
    static std::uint8_t NearestColour(std::uint32_t rgba, const Palette& palette, bool* exact);
};

} // namespace modelgen
