// The sixteen catalogue models in catalogue order, each with the recipe that builds it.
#pragma once

#include "BuiltModel.h"

#include <functional>
#include <string>
#include <vector>

namespace modelgen {

struct ModelRecipe {
    std::string name; // the file stem, spelled as the game's model names
    std::function<BuiltModel()> build;
    bool big = false; // the one model past the usual marble count, for scale
};

class ModelCatalogue {
public:
    static const std::vector<ModelRecipe>& All();
};

} // namespace modelgen
