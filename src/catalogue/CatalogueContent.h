// The real catalogue: finds the content folder and registers the catalogue, the materials asset and the model templates
// from it.
#pragma once

#include "core/TypeModel.h"

#include <filesystem>
#include <iosfwd>

namespace engine {
class GameObject;
}

namespace mt {

class Palette;

class CatalogueContent {
public:
    static constexpr const char* kContentDirVariable = "MT_CONTENT_DIR";
    static constexpr const char* kPaletteFile = "palette.json";
    static constexpr const char* kModelsFolder = "models";

    // The first folder holding palette.json and models/ among: $MT_CONTENT_DIR; content/ one,
    // two or three levels above the executable (argv0 stands in where /proc/self/exe cannot
    // be read); ./content; the source tree the program was built from. Empty, with a log line
    // naming every place tried, when none does.
    static std::filesystem::path FindContentDir(const char* argv0);

    // Registers, from that folder:
    // - "Data/DataAsset": the materials asset from the palette (the marble mesh a sphere of
    //   radius 0.5);
    // - "Data/DataModel": the catalogue, every model in TypeModel order whose file passes the
    //   importer's checks (the rest are logged with what is wrong where, and left out);
    // - "PrefabModel/<name>" for every model: its file imported on first load.
    // A palette that cannot be read is logged and the game offers no model (DataAsset then
    // carries only the uncoloured looks); returns whether the palette was read.
    static bool RegisterCatalogue(const std::filesystem::path& contentDir);

    // One JSON line per model of the registered catalogue, in catalogue order:
    //   {"name":"Heart","parts":6,"marbles":1596,"colours":[[1,2],[1,2,5],...]}  (shortened)
    // "colours" holds, for each part in colouring order, its colour numbers ascending (its
    // buckets). Models left out of the catalogue are logged instead. Returns whether every
    // model (and the palette) was good.
    static bool PrintCatalogue(std::ostream& out);

    static std::filesystem::path ModelFile(const std::filesystem::path& contentDir, TypeModel type);
    // The template behind "Data/DataAsset".
    static engine::GameObject* MakeDataAssetTemplate(const Palette& palette);
};

} // namespace mt
