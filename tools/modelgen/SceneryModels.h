// The remaining models: Rainbow on its clouds, a puffy Heart and MyHouse, the big one.
#pragma once

#include "BuiltModel.h"

namespace modelgen {

class SceneryModels {
public:
    static BuiltModel Rainbow();
    static BuiltModel Heart();
    static BuiltModel MyHouse();

private:
    static void Cloud(VoxelGrid& grid, glm::vec3 centre);
    // A framed window painted on the front wall (which starts at wallY), with or without a flower box.
    static void Window(VoxelGrid& grid, glm::ivec2 lo, glm::ivec2 hi, int wallY, bool flowerBox);
    static void Tree(VoxelGrid& grid, glm::vec3 base);
};

} // namespace modelgen
