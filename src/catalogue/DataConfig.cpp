// The catalogue asset.
#include "catalogue/DataConfig.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace mt {

// Logs the catalogue's entries in stored order and answers membership by a linear scan that
// compares only the type of each pair.
void DataConfig::GetNameAllList() const {
    for (const auto& [type, asset] : AssetModels)
        engine::Log::Info("Key : {}", TypeModelName(type));
}

bool DataConfig::Contains(TypeModel type) const {
    return std::any_of(AssetModels.begin(), AssetModels.end(), [type](const auto& e) { return e.first == type; });
}

} // namespace mt
