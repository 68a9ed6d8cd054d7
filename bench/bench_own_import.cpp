// Measures importing a player's own .vox file: the rules alone (merge, hollow, colours, parts) and the whole import up
// to a prepared template, at 10k, 50k and 200k voxels.
#include "catalogue/CatalogueContent.h"
#include "catalogue/DataAsset.h"
#include "catalogue/ModelImporter.h"
#include "catalogue/OwnModelImporter.h"
#include "catalogue/OwnModelLibrary.h"
#include "core/ModelController.h"
#include "engine/resources/Resources.h"
#include "engine/resources/VoxFile.h"
#include "engine/scene/World.h"
#include "scenes/SceneTemplates.h"

#include <benchmark/benchmark.h>

namespace {

// Sheets of 256 x 256 voxels two apart, so none is hidden and every voxel becomes a marble;
// colours change every few voxels, so parts need their colours merged.
std::vector<std::uint8_t> SheetsFile(int voxels) {
    engine::VoxModel model;
    model.size = {256, 256, 1 + 2 * ((voxels - 1) / (256 * 256))};
    for (int i = 0; i < voxels; ++i) {
        const int x = i % 256, y = (i / 256) % 256, z = 2 * (i / (256 * 256));
        model.voxels.push_back(
            {std::uint8_t(x), std::uint8_t(y), std::uint8_t(z), std::uint8_t(1 + (x / 8 + y / 16) % 40)});
    }
    engine::VoxScene scene;
    scene.models.push_back(std::move(model));
    scene.palette = engine::VoxFile::DefaultPalette();
    return engine::VoxFile::Write(scene);
}

class ContentWorld {
public:
    ContentWorld() {
        engine::Resources::Clear();
        mt::SceneTemplates::Register();
        mt::CatalogueContent::RegisterCatalogue(mt::CatalogueContent::FindContentDir(nullptr));
        mt::DataAsset::Shared();
    }
    ~ContentWorld() { engine::Resources::Clear(); }
    ContentWorld(const ContentWorld&) = delete;
    ContentWorld& operator=(const ContentWorld&) = delete;

private:
    engine::World world_;
};

void BM_OwnImportRules(benchmark::State& state) {
    ContentWorld content;
    const std::vector<std::uint8_t> file = SheetsFile(static_cast<int>(state.range(0)));
    const std::vector<std::uint32_t> palette = mt::OwnModelLibrary::PaletteColours();
    for (auto _ : state) {
        const mt::OwnModelImport result = mt::OwnModelImporter::FromVox(file, palette);
        if (!result.scene) state.SkipWithError(result.error.c_str());
        benchmark::DoNotOptimize(result.marbles);
    }
    state.counters["voxels"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_OwnImportRules)->Arg(10000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

// What a drop or --import costs before the model can be opened: the rules, then the template
// built and prepared through the catalogue's path.
void BM_OwnImportToTemplate(benchmark::State& state) {
    ContentWorld content;
    const std::vector<std::uint8_t> file = SheetsFile(static_cast<int>(state.range(0)));
    const std::vector<std::uint32_t> palette = mt::OwnModelLibrary::PaletteColours();
    for (auto _ : state) {
        const mt::OwnModelImport result = mt::OwnModelImporter::FromVox(file, palette);
        std::string error;
        engine::GameObject* root =
            result.scene
                ? mt::ModelImporter::Build(*result.scene, static_cast<mt::TypeModel>(mt::kOwnModelFirst), &error)
                : nullptr;
        if (root == nullptr) {
            state.SkipWithError((result.error + error).c_str());
            break;
        }
        state.PauseTiming();
        engine::GameObject::DestroyImmediate(root);
        state.ResumeTiming();
    }
    state.counters["voxels"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_OwnImportToTemplate)->Arg(10000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

} // namespace
