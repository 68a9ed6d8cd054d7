// The vehicle models, seen from the side: Train, Truck and Car, all driving to the right.
#pragma once

#include "BuiltModel.h"

namespace modelgen {

class VehicleModels {
public:
    static BuiltModel Train();
    static BuiltModel Truck();
    static BuiltModel Car();

private:
    // A pair of wheels, one on each side of the body; each side spans y from .x to .y.
    static void Wheels(VoxelGrid& grid, glm::vec2 centreXZ, float radius, glm::vec2 nearSide, glm::vec2 farSide,
                       std::uint8_t hub);
};

} // namespace modelgen
