// Colour numbers and parts for a model that came back from a voxel editor.
#include "EditedModel.h"

#include "ContentCheck.h"
#include "VoxExport.h"

#include <glm/common.hpp>
#include <glm/vector_relational.hpp>

#include <algorithm>
#include <climits>

namespace modelgen {

namespace {

// Rebuilds an edited model on the original's position, colour numbers and part heights. Restore
// places both scenes as marbles, lines up their lowest corners, and writes the edited voxels into
// a fresh grid, with NearestColour choosing each number. The original parts supply only the cut
// heights and the corner; the shape comes from the edit.
glm::ivec3 LowestCorner(const std::vector<std::vector<PlacedMarble>>& parts) {
    glm::ivec3 lo(INT_MAX);
    for (const auto& part : parts) {
        for (const PlacedMarble& m : part)
            lo = glm::min(lo, m.position);
    }
    return lo;
}

} // namespace

// The two colours are packed differently: rgba has red in its lowest byte, palette.Rgb has blue
// there. Distance is the sum of squared channel differences, and on a tie the lower number wins.
std::uint8_t EditedModel::NearestColour(std::uint32_t rgba, const Palette& palette, bool* exact) {
    const int r = static_cast<int>(rgba & 0xFF);
    const int g = static_cast<int>((rgba >> 8) & 0xFF);
    const int b = static_cast<int>((rgba >> 16) & 0xFF);
    int best = 1;
    int bestDistance = INT_MAX;
    for (int n = 1; n <= palette.ColourCount(); ++n) {
        const std::uint32_t c = palette.Rgb(n);
        const int dr = r - static_cast<int>((c >> 16) & 0xFF);
        const int dg = g - static_cast<int>((c >> 8) & 0xFF);
        const int db = b - static_cast<int>(c & 0xFF);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            best = n;
            bestDistance = distance;
        }
    }
    *exact = bestDistance == 0;
    return static_cast<std::uint8_t>(best);
}

EditedModel::Result EditedModel::Restore(const engine::VoxScene& edited, const engine::VoxScene& original,
                                         const Palette& palette) {
    const auto originalParts = ContentCheck::PlaceParts(original);
    const auto editedParts = ContentCheck::PlaceParts(edited);
    // Editors move the model's origin about; its lowest corner is what stays put.
    const glm::ivec3 shift = LowestCorner(originalParts) - LowestCorner(editedParts);
    glm::ivec3 hi(INT_MIN);
    for (const auto& part : editedParts) {
        for (const PlacedMarble& m : part)
            hi = glm::max(hi, m.position + shift);
    }
    const glm::ivec3 lo = LowestCorner(originalParts);
    BuiltModel model{VoxelGrid(hi - lo + 1), {}};
    Result result;
    for (const auto& part : editedParts) {
        for (const PlacedMarble& m : part) {
            bool exact = false;
            // Adding shift moves the voxel to the original's place; subtracting lo makes the grid
            // start at zero.
            model.grid.Set(m.position + shift - lo, NearestColour(edited.palette[m.colour], palette, &exact));
            result.recolouredVoxels += exact ? 0 : 1;
        }
    }
    // The first part needs no cut, being open below. Original parts starting at z = -10, -3 and 4
    // give cuts 7 and 14.
    for (std::size_t i = 1; i < originalParts.size(); ++i) {
        int lowest = INT_MAX;
        for (const PlacedMarble& m : originalParts[i])
            lowest = std::min(lowest, m.position.z - lo.z);
        model.cuts.push_back(lowest);
    }
    // Passing lo hands over the corner that was subtracted from the grid positions.
    result.scene = VoxExport::ToScene(std::move(model), palette.ToVoxPalette(), lo);
    return result;
}

} // namespace modelgen
