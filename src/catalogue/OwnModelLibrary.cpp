// Finding, importing, registering and forgetting the player's own models.
#include "catalogue/OwnModelLibrary.h"

#include "catalogue/DataAsset.h"
#include "catalogue/ModelGrid.h"
#include "catalogue/ModelImporter.h"
#include "catalogue/PopupChooseModelController.h"
#include "catalogue/TilePictures.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace mt {

namespace {

namespace fs = std::filesystem;

// Holds the one list of own models and moves files into it. Scan and Import share a path: Read
// imports the file and fingerprints the result, ByFingerprint looks for the same content, and Add
// numbers, names and registers what is new. The folder has to be set before either can add
// anything, and setting it empties the list and restarts the numbering. Pointers and references to
// entries point into the vector, so they last only until the list next changes.
struct Library {
    fs::path folder;
    std::vector<OwnModelLibrary::Entry> entries;
    int nextType = kOwnModelFirst;
};

Library& Current() {
    static Library library;
    return library;
}

// Letters, digits, '_' and '-' only, so the name is safe in a resource path, an event name
// and a command line.
std::string CleanName(const fs::path& file) {
    std::string name;
    // '_' falls to the last branch and becomes itself. "My dragon (2).vox" gives "My_dragon__2_".
    for (char c : file.stem().string())
        name += std::isalnum(static_cast<unsigned char>(c)) || c == '-' ? c : '_';
    return name.empty() ? "Model" : name;
}

std::string UniqueName(const std::string& wanted) {
    const auto taken = [](const std::string& name) {
        const auto found = TypeModelFromName(name);
        return found.has_value() || name == "None";
    };
    std::string name = wanted;
    // Numbering starts at 2 and always builds on the wanted name: Dragon, Dragon_2, Dragon_3, not
    // Dragon_2_3.
    for (int n = 2; taken(name); ++n)
        name = fmt::format("{}_{}", wanted, n);
    return name;
}

// Built from the imported scene, not the file's bytes: two files that differ only in voxels hidden
// inside the model give the same layout. The colours are palette numbers after merging.
std::string FingerprintOf(const engine::VoxScene& scene) {
    ModelGrid::Layout layout;
    for (std::size_t i = 0; i < scene.models.size(); ++i) {
        auto& cells = layout[static_cast<TypePart>(i)];
        for (const engine::VoxVoxel& v : scene.models[i].voxels)
            cells.push_back({glm::ivec3(ModelImporter::GridPosition(scene.models[i], v)), v.colorIndex});
    }
    return ModelGrid::Fingerprint(layout);
}

const OwnModelLibrary::Entry* ByFingerprint(const std::string& fingerprint) {
    for (const auto& entry : Current().entries)
        if (entry.fingerprint == fingerprint) return &entry;
    return nullptr;
}

// The entry must already have its type and name. The template's function captures the scene
// pointer and the type by value, because the entry itself moves when the vector grows and goes
// away on Remove.
void Register(const OwnModelLibrary::Entry& entry) {
    SetOwnModelName(entry.type, entry.name);
    engine::Resources::RegisterTemplate(
        PopupChooseModelController::kModelPathPrefix + entry.name, [scene = entry.scene, type = entry.type] {
            std::string error;
            engine::GameObject* root = ModelImporter::Build(*scene, type, &error);
            if (root == nullptr) engine::Log::Error("My models: {} cannot be prepared: {}", TypeModelName(type), error);
            return root;
        });
    TilePictures::RegisterModel(entry.type);
}

// Imports the file as it stands; the entry is not in the library yet.
std::optional<OwnModelLibrary::Entry> Read(const fs::path& file, std::string& error) {
    const OwnModelImport imported = OwnModelImporter::FromFile(file, OwnModelLibrary::PaletteColours());
    // The error already starts with the file's path, so callers log or show it as it is.
    if (!imported.scene) {
        error = imported.error;
        return std::nullopt;
    }
    OwnModelLibrary::Entry entry;
    entry.file = file;
    entry.scene = std::make_shared<const engine::VoxScene>(*imported.scene);
    entry.fingerprint = FingerprintOf(*imported.scene);
    entry.report = imported.Report();
    return entry;
}

// Does not look for duplicates; callers check the fingerprint first. The type and name are set
// before the entry is stored, since Register uses both.
const OwnModelLibrary::Entry& Add(OwnModelLibrary::Entry entry) {
    Library& library = Current();
    entry.type = static_cast<TypeModel>(library.nextType++);
    entry.name = UniqueName(CleanName(entry.file));
    library.entries.push_back(std::move(entry));
    Register(library.entries.back());
    engine::Log::Info("My models: {} from {}: {}", library.entries.back().name, library.entries.back().file.string(),
                      library.entries.back().report);
    return library.entries.back();
}

// Where a copy of the file goes: its own name, or a numbered one when that is taken.
fs::path CopyTarget(const fs::path& folder, const fs::path& file) {
    fs::path target = folder / file.filename();
    // Numbers until a free name turns up, so an existing file is not overwritten: dragon.vox,
    // dragon_2.vox, dragon_3.vox.
    for (int n = 2; fs::exists(target); ++n)
        target = folder / fmt::format("{}_{}{}", file.stem().string(), n, file.extension().string());
    return target;
}

} // namespace

void OwnModelLibrary::SetFolder(const fs::path& folder) {
    Library& library = Current();
    // The names are cleared while the old entries still say which types had one.
    for (const Entry& entry : library.entries)
        SetOwnModelName(entry.type, "");
    library = Library{folder, {}, kOwnModelFirst};
}

const fs::path& OwnModelLibrary::Folder() { return Current().folder; }

std::vector<std::uint32_t> OwnModelLibrary::PaletteColours() {
    std::vector<std::uint32_t> colours;
    const DataAsset* asset = DataAsset::Shared();
    // An empty palette makes every import fail with the importer's own message.
    if (asset == nullptr) return colours;
    for (const auto& material : asset->listMaterials) {
        // A missing material still takes a place, as black, so the colours after it keep their
        // numbers. Channels are clamped and rounded: 0.5 becomes 128.
        const glm::vec4 c = material ? material->color : glm::vec4(0.0f);
        const auto channel = [](float v) {
            return static_cast<std::uint32_t>(std::lround(glm::clamp(v, 0.0f, 1.0f) * 255.0f));
        };
        colours.push_back(channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b));
    }
    return colours;
}

void OwnModelLibrary::Scan() {
    // A copy, not a reference: SetFolder replaces the library that Folder() refers into.
    const fs::path folder = Folder();
    SetFolder(folder);
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) return;
    std::vector<fs::path> files;
    for (const auto& item : fs::directory_iterator(folder, ec))
        if (item.is_regular_file(ec) && OwnModelImporter::IsModelFile(item.path())) files.push_back(item.path());
    // Directory order is unspecified; sorting gives the same files the same type values on the
    // next scan, and decides which of two equal files is offered.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::string error;
        std::optional<Entry> entry = Read(file, error);
        if (!entry) {
            engine::Log::Error("My models: {}; it is not offered", error);
        } else if (const Entry* same = ByFingerprint(entry->fingerprint)) {
            engine::Log::Warn("My models: {} holds the same model as {}; it is offered once", file.string(),
                              same->file.string());
        } else {
            Add(std::move(*entry));
        }
    }
}

OwnModelLibrary::AddResult OwnModelLibrary::Import(const fs::path& file) {
    AddResult result;
    std::string error;
    std::optional<Entry> entry = Read(file, error);
    if (!entry) {
        result.message = error;
        return result;
    }
    // Checked before the folder is touched, so a repeated import creates no directory and no copy.
    // The entry is returned with added left false.
    if (const Entry* same = ByFingerprint(entry->fingerprint)) {
        result.entry = same;
        result.message = fmt::format("{} is already in My models as {}", file.string(), same->name);
        return result;
    }
    const fs::path folder = Folder();
    std::error_code ec;
    // create_directories returns false for a folder that is already there, so its result is
    // discarded and ec alone decides.
    if (folder.empty() || (fs::create_directories(folder, ec), ec)) {
        result.message = fmt::format("{}: there is no folder for own models ({})", file.string(),
                                     folder.empty() ? "none set" : ec.message());
        return result;
    }
    // A bare file name has an empty parent path, which stands for the current directory. Comparing
    // the directories themselves lets a relative and an absolute spelling of the folder match.
    const bool inFolder = fs::equivalent(file.parent_path().empty() ? fs::path(".") : file.parent_path(), folder, ec);
    if (!inFolder) {
        const fs::path target = CopyTarget(folder, file);
        fs::copy_file(file, target, ec);
        if (ec) {
            result.message = fmt::format("{}: cannot copy it to {}: {}", file.string(), target.string(), ec.message());
            return result;
        }
        // The entry now refers to the copy, so its name comes from the copy's file name and Remove
        // with deletion leaves the player's original alone.
        entry->file = target;
    }
    result.entry = &Add(std::move(*entry));
    result.added = true;
    result.message =
        fmt::format("{} added to My models as {}: {}", file.string(), result.entry->name, result.entry->report);
    return result;
}

const std::vector<OwnModelLibrary::Entry>& OwnModelLibrary::Entries() { return Current().entries; }

const OwnModelLibrary::Entry* OwnModelLibrary::Find(TypeModel type) {
    for (const Entry& entry : Current().entries)
        if (entry.type == type) return &entry;
    return nullptr;
}

// The other entries keep their types, and the freed value is not given out again until the folder
// is next set or scanned.
bool OwnModelLibrary::Remove(TypeModel type, bool deleteFile) {
    auto& entries = Current().entries;
    const auto it = std::find_if(entries.begin(), entries.end(), [type](const Entry& e) { return e.type == type; });
    if (it == entries.end()) return false;
    if (deleteFile) {
        std::error_code ec;
        // remove returns false without an error when the file was not there. Either way the
        // failure is logged and the entry still leaves the list.
        if (!fs::remove(it->file, ec) || ec)
            engine::Log::Error("My models: cannot delete {}: {}", it->file.string(), ec ? ec.message() : "it is gone");
    }
    SetOwnModelName(type, "");
    entries.erase(it);
    return true;
}

} // namespace mt
