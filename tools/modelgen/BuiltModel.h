// What a model recipe hands back: the painted solid and the heights where one part ends.
#pragma once

#include "VoxelGrid.h"

#include <vector>

namespace modelgen {

struct BuiltModel {
    VoxelGrid grid;
    // Ascending z values; part k holds the cells with cuts[k-1] <= z < cuts[k] (open at both ends).
    std::vector<int> cuts;
};

} // namespace modelgen
