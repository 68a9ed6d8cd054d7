// The marbles of a model hashed into a grid, to tell cheaply which way a marble faces out of the model and whether it
// lies inside.
#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace mt {

// Built once per question from world positions; a marble's neighbours are those closer than
// `reach`, found in the 27 cells around it, so asking about every marble of a part costs about
// as much as building the grid.
class MarbleNeighbours {
public:
    struct Facing {
        glm::vec3 outward{0.0f, 0.0f, -1.0f}; // unit
        bool exposed = false;                 // neighbours lie mostly on one side: a surface marble
    };

    MarbleNeighbours(const std::vector<glm::vec3>& positions, float reach);

    // Away from the neighbours, weighted by closeness; a marble whose neighbours surround it
    // evenly (deep inside) is not exposed and faces away from the model's middle.
    Facing FacingOf(glm::vec3 at) const;

private:
    std::int64_t KeyOf(glm::ivec3 cell) const;
    glm::ivec3 CellOf(glm::vec3 p) const;

    float reach_;
    glm::vec3 middle_{0.0f};
    std::unordered_map<std::int64_t, std::vector<glm::vec3>> cells_;
};

} // namespace mt
