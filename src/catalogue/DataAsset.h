// The shared materials asset: the palette by colour number, the two uncoloured looks and the marble mesh.
#pragma once

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "util/Singleton.h"

#include <vector>

namespace mt {

// Lives on the "Data/DataAsset" template; the selection screen's copy registers as the singleton.
class DataAsset : public engine::Cloneable<DataAsset, Singleton<DataAsset>> {
public:
    static constexpr const char* kPath = "Data/DataAsset";

    std::vector<engine::MaterialRef> listMaterials; // entry n: the final look of colour number n
    engine::MaterialRef MaterialWhiteDefault;       // a marble of the chosen number, still to colour
    engine::MaterialRef MaterialBlackDefault;       // any other marble still to colour
    engine::MeshRef MeshDefault;                    // every marble's mesh and collider shape

    // The live instance, or else the one on the "Data/DataAsset" template: templates are
    // prepared when first loaded, which may be before any scene has woken its copy.
    static DataAsset* Shared();
    // The palette entry of a number, or nullptr (with a log line) when the palette has none.
    engine::MaterialRef Material(int number) const;
};

} // namespace mt
