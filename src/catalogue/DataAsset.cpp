// The shared materials asset.
#include "catalogue/DataAsset.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace mt {

// Finds the materials asset, preferring the live singleton over the loaded template, and looks up
// palette entries by number.
DataAsset* DataAsset::Shared() {
    if (DataAsset* live = I()) return live;
    return engine::Resources::Load<DataAsset>(kPath);
}

engine::MaterialRef DataAsset::Material(int number) const {
    // A palette of 12 accepts 0 to 11; both 12 and -1 log an error.
    if (number < 0 || static_cast<std::size_t>(number) >= listMaterials.size()) {
        engine::Log::Error("DataAsset: no palette entry for colour number {} (palette has {})", number,
                           listMaterials.size());
        return nullptr;
    }
    return listMaterials[static_cast<std::size_t>(number)];
}

} // namespace mt
