// The real catalogue from content/: palette, the offered models and their lazily imported templates.
#include "catalogue/CatalogueContent.h"

#include "catalogue/DataAsset.h"
#include "catalogue/DataConfig.h"
#include "catalogue/ModelImporter.h"
#include "catalogue/Palette.h"
#include "catalogue/PopupChooseModelController.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <system_error>
#include <vector>

namespace mt {

namespace {

namespace fs = std::filesystem;

// What RegisterCatalogue was last given; the factories hold their own copies.
struct Registered {
    fs::path dir;
    // Null only until the first registration, which is how PrintCatalogue tells that there is
    // nothing to list. After a failed read it holds the uncoloured palette.
    std::shared_ptr<const Palette> palette;
    // Kept apart from the pointer, because the fallback palette makes that non-null even when
    // reading failed.
    bool paletteRead = false;
};

Registered& Current() {
    static Registered registered;
    return registered;
}

// Carries the summary from the check along with the type, so PrintCatalogue needn't open the file
// a second time.
struct OfferedModel {
    TypeModel type;
    ModelImporter::Summary summary;
};

// The error_code overloads turn a missing or unreachable path into false instead of an exception,
// so the search simply moves on.
bool HoldsContent(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / CatalogueContent::kPaletteFile, ec) &&
           fs::is_directory(dir / CatalogueContent::kModelsFolder, ec);
}

fs::path ExecutableDir(const char* argv0) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // This call overwrites ec, so the return below judges whichever lookup ran last. With no argv0
    // the first error stays and the result is empty.
    if (ec && argv0 != nullptr) exe = fs::absolute(argv0, ec);
    return ec ? fs::path{} : exe.parent_path();
}

// The order is the priority, as FindContentDir takes the first folder that fits.
std::vector<fs::path> ContentCandidates(const char* argv0) {
    std::vector<fs::path> candidates;
    // A variable set to nothing counts as unset.
    if (const char* env = std::getenv(CatalogueContent::kContentDirVariable); env != nullptr && *env != '\0')
        candidates.emplace_back(env);
    // For an executable in /src/build/bin this adds /src/build/content, /src/content and /content,
    // once normalised.
    if (const fs::path exeDir = ExecutableDir(argv0); !exeDir.empty())
        for (const char* up : {"..", "../..", "../../.."})
            candidates.push_back(exeDir / up / "content");
    std::error_code ec;
    if (const fs::path cwd = fs::current_path(ec); !ec) candidates.push_back(cwd / "content");
    // A build run from its build folder, wherever that is, still finds the tree it came from.
    candidates.push_back(fs::path(__FILE__).parent_path().parent_path().parent_path() / "content");
    return candidates;
}

// The catalogue models whose files pass the checks, in TypeModel order; the rest are logged.
std::vector<OfferedModel> OfferedModels(const Registered& registered, bool* allGood) {
    *allGood = registered.paletteRead;
    if (!registered.paletteRead) {
        engine::Log::Error("Catalogue: no model is offered, as the palette could not be read");
        return {};
    }
    std::vector<OfferedModel> offered;
    // Casting the counter needs TypeModel to be numbered from 0 without gaps. Walking it upwards
    // also gives the catalogue its order.
    for (int value = 0; value < kTypeModelCount; ++value) {
        const auto type = static_cast<TypeModel>(value);
        const ModelImporter::Checked checked =
            ModelImporter::Read(CatalogueContent::ModelFile(registered.dir, type), registered.palette->Count());
        // One bad file costs only its own model: it is logged, allGood turns false and the loop
        // goes on.
        if (!checked.scene) {
            engine::Log::Error("{}; the game goes on without {}", checked.error, TypeModelName(type));
            *allGood = false;
            continue;
        }
        offered.push_back({type, checked.summary});
    }
    return offered;
}

std::shared_ptr<DataConfig> MakeDataConfig(const Registered& registered) {
    // Needed for the call but not read afterwards; a shortened catalogue is still returned, and
    // the log already tells what was left out.
    bool allGood = true;
    auto config = std::make_shared<DataConfig>();
    for (const OfferedModel& model : OfferedModels(registered, &allGood)) {
        const std::string name = TypeModelName(model.type);
        // The two asset names are built from the type name, so Heart gives Heart_full and
        // Heart_default.
        config->AssetModels.emplace_back(model.type, AssetModel{name + "_full", name + "_default"});
    }
    engine::Log::Info("Catalogue: {} of {} models offered from {}", config->AssetModels.size(), kTypeModelCount,
                      registered.dir.string());
    return config;
}

// Called when a model's template is made, not at registration. A file that fails then is logged
// and gives nullptr.
engine::GameObject* ImportModel(const fs::path& file, TypeModel type) {
    std::string error;
    engine::GameObject* root = ModelImporter::Import(file, type, &error);
    if (root == nullptr) engine::Log::Error("{}; the game goes on without {}", error, TypeModelName(type));
    return root;
}

} // namespace

fs::path CatalogueContent::ModelFile(const fs::path& contentDir, TypeModel type) {
    return contentDir / kModelsFolder / (TypeModelName(type) + ".vox");
}

fs::path CatalogueContent::FindContentDir(const char* argv0) {
    std::string tried;
    for (const fs::path& candidate : ContentCandidates(argv0)) {
        // Normalising removes the ".." steps of the candidates near the executable, here and in
        // the log text.
        if (HoldsContent(candidate)) return candidate.lexically_normal();
        tried += fmt::format("{}'{}'", tried.empty() ? "" : ", ", candidate.lexically_normal().string());
    }
    engine::Log::Error("Catalogue: no content folder (with {} and {}/) at {}; set {} to one", kPaletteFile,
                       kModelsFolder, tried, kContentDirVariable);
    return {};
}

engine::GameObject* CatalogueContent::MakeDataAssetTemplate(const Palette& palette) {
    engine::GameObject* root = engine::GameObject::CreateTemplate("DataAsset");
    auto* asset = root->AddComponent<DataAsset>();
    asset->listMaterials = palette.listMaterials;
    asset->MaterialWhiteDefault = palette.MaterialWhiteDefault;
    asset->MaterialBlackDefault = palette.MaterialBlackDefault;
    asset->MeshDefault = std::make_shared<engine::Mesh>(engine::Mesh{"Marble", engine::MeshShape::Sphere, 0.5f});
    return root;
}

bool CatalogueContent::RegisterCatalogue(const fs::path& contentDir) {
    PaletteLoadResult loaded = Palette::Load(contentDir / kPaletteFile);
    if (!loaded.palette) engine::Log::Error("Catalogue: {}; no model can be coloured without it", loaded.error);
    Registered registered;
    registered.dir = contentDir;
    registered.paletteRead = loaded.palette.has_value();
    // A palette object exists either way, so the template factory below can dereference it without
    // a test.
    registered.palette =
        std::make_shared<const Palette>(loaded.palette ? std::move(*loaded.palette) : Palette::Uncoloured());
    Current() = registered;

    // Sharing ownership keeps the palette alive for the factory after this function returns and
    // after a later registration replaces Current().
    engine::Resources::RegisterTemplate(DataAsset::kPath,
                                        [palette = registered.palette] { return MakeDataAssetTemplate(*palette); });
    // Model files are checked when this factory runs, not now. The result is handed over as a void
    // pointer, so whoever loads it must cast back to DataConfig.
    engine::Resources::RegisterAsset(PopupChooseModelController::kCataloguePath, [registered] {
        return std::static_pointer_cast<void>(MakeDataConfig(registered));
    });
    // Every model gets a template, even one the catalogue will leave out, because no model file
    // has been opened yet. The path is captured by value, as contentDir is only a reference.
    for (int value = 0; value < kTypeModelCount; ++value) {
        const auto type = static_cast<TypeModel>(value);
        engine::Resources::RegisterTemplate(
            PopupChooseModelController::kModelPathPrefix + TypeModelName(type),
            [file = ModelFile(contentDir, type), type] { return ImportModel(file, type); });
    }
    return registered.paletteRead;
}

bool CatalogueContent::PrintCatalogue(std::ostream& out) {
    const Registered& registered = Current();
    if (!registered.palette) {
        engine::Log::Error("Catalogue: nothing to list, no catalogue has been registered");
        return false;
    }
    bool allGood = true;
    // Checks the files again, so the listing shows the folder as it is now, not as it was at
    // registration.
    for (const OfferedModel& model : OfferedModels(registered, &allGood)) {
        // ordered_json keeps the keys in the order written here; the plain json type would sort
        // them.
        const nlohmann::ordered_json line = {{"name", TypeModelName(model.type)},
                                             {"parts", model.summary.marblesPerPart.size()},
                                             {"marbles", model.summary.Marbles()},
                                             {"colours", model.summary.numbersPerPart}};
        out << line.dump() << '\n';
    }
    out.flush();
    return allGood;
}

} // namespace mt
