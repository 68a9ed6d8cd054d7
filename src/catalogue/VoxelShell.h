// Which voxels of a shape show a face to the air around it, found run by run rather than cell by cell.
#pragma once

#include <glm/vec3.hpp>

#include <span>
#include <vector>

namespace mt {

// A voxel is on the shell when one of its six faces touches air that reaches the outside of the
// shape's box through face-to-face steps; air sealed inside, or reached only through edges and
// corners, does not count. The air is taken as runs along rows of the box's longest axis, and
// the flood goes from run to run, so its cost follows the voxels and the rows, not the volume.
class VoxelShell {
public:
    // exposed[i] tells whether cells[i] is on the shell. A place given twice has one answer.
    // The box of the cells must be small enough for its rows to be counted (the importer's
    // limit of 256 cells an axis keeps it under 70,000 rows).
    static std::vector<bool> Exposed(std::span<const glm::ivec3> cells);
};

} // namespace mt
