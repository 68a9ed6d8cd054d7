// The catalogue asset: which models the game offers, in tile order, with each model's picture pair.
#pragma once

#include "core/TypeModel.h"

#include <string>
#include <utility>
#include <vector>

namespace mt {

// The two tile pictures of a model, named as the renderer will find them.
struct AssetModel {
    std::string SpriteModelFullColor;
    std::string SpriteModelDefault;
};

// Loaded from "Data/DataModel". Its key set is the catalogue; entries keep their stored order.
class DataConfig {
public:
    std::vector<std::pair<TypeModel, AssetModel>> AssetModels;

    // Editor aid: one "Key : <name>" line per entry.
    void GetNameAllList() const;
    bool Contains(TypeModel type) const;
};

} // namespace mt
