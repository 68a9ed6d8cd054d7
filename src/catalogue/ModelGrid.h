// Where each marble of a prepared model stands in its file's voxel grid, and the fingerprint of that content.
#pragma once

#include "core/TypePart.h"
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mt {

class ModelController;

// Put on a model template's root when it is built from voxels. A marble's place in the model
// is its voxel's place, shifted so the model stands centred, and scaled by the cell size; the
// grid undoes that, so positions compare across versions of a file however its box grew.
class ModelGrid : public engine::Cloneable<ModelGrid> {
public:
    struct Cell {
        glm::ivec3 position;
        int number;
        bool operator<(const Cell& o) const;
        bool operator==(const Cell& o) const = default;
    };
    // Per part slot, the cell of each marble by id.
    using Layout = std::map<TypePart, std::vector<Cell>>;

    glm::dvec3 origin{0.0}; // grid position of the model's local origin, in cells
    double cell = 1.0;      // model units per cell

    // The layout of a prepared template (ids are list positions after preparation).
    Layout LayoutOf(const ModelController& model) const;
    // 16 hex digits over every marble's position and colour number, independent of part cuts,
    // marble order and where the file put the model: the same content gives the same print.
    static std::string Fingerprint(const Layout& layout);
};

} // namespace mt
