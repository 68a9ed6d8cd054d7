// The player's own models: the files in <data>/models/, each imported and offered as a model of its own.
#pragma once

#include "catalogue/OwnModelImporter.h"
#include "core/TypeModel.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace mt {

// Each model found gets a TypeModel value from kOwnModelFirst up (in file-name order), a name
// for tiles, resource paths and --autoplay (the file's stem, made unique), a template at
// "PrefabModel/<name>" prepared like a catalogue model's, and its tile pictures. Two files of
// the same content are one model. Main thread only.
class OwnModelLibrary {
public:
    static constexpr const char* kFolderName = "models";

    struct Entry {
        TypeModel type = TypeModel::None;
        std::string name;
        std::filesystem::path file;
        std::string fingerprint; // of positions and colours: what identifies its progress
        std::shared_ptr<const engine::VoxScene> scene;
        std::string report;
    };
    struct AddResult {
        const Entry* entry = nullptr; // nullptr: refused, see message
        bool added = false;           // false as well when the content was there already
        std::string message;
    };

    // Where own models live; forgets every entry. An empty folder means no own models.
    static void SetFolder(const std::filesystem::path& folder);
    static const std::filesystem::path& Folder();
    // Imports every .vox and picture of the folder, in file-name order, and registers their
    // templates and pictures; files that cannot be imported are logged and left where they are.
    static void Scan();
    // A file from anywhere: imported, copied into the folder (unless it is there already) and
    // added. On any error nothing is copied or added and the message says why.
    static AddResult Import(const std::filesystem::path& file);
    static const std::vector<Entry>& Entries();
    static const Entry* Find(TypeModel type);
    // Takes the model off the library (and deletes its file when asked); false when unknown.
    static bool Remove(TypeModel type, bool deleteFile);

    // The palette of the shared materials asset, as 0xRRGGBB by colour number.
    static std::vector<std::uint32_t> PaletteColours();
};

} // namespace mt
