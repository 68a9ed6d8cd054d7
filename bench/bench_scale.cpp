// Large own models: importing 20k and 200k marbles, the first opening of one, start-up with the tile pictures drawn.
#include "BenchModels.h"
#include "GameProcess.h"

#include "catalogue/CatalogueContent.h"
#include "catalogue/DataAsset.h"
#include "catalogue/ModelImporter.h"
#include "catalogue/OwnModelImporter.h"
#include "catalogue/OwnModelLibrary.h"
#include "catalogue/PopupChooseModelController.h"
#include "catalogue/PrefabItemModel.h"
#include "core/GamePlayController.h"
#include "core/ModelController.h"
#include "engine/core/Heap.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/storage/PrefsStore.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Button.h"
#include "platform/Haptics.h"
#include "platform/Network.h"
#include "platform/null/NullHaptics.h"
#include "scenes/GameScene.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneTemplates.h"

#ifdef MT_HAVE_DESKTOP
#include "platform/desktop/OffscreenRenderer.h"
#endif

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>

namespace {

namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60.0;

// A fresh program on its own data folder, the own models of `models` in its library, as a
// start finds them; with the offscreen renderer when `pictures`, so the tile pictures are drawn.
class Program {
public:
    Program(const std::vector<fs::path>& models, bool pictures)
        : dir_(fs::temp_directory_path() / ("mt-bench-scale-" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        fs::create_directories(dir_ / mt::OwnModelLibrary::kFolderName);
        for (const fs::path& model : models)
            fs::copy_file(model, dir_ / mt::OwnModelLibrary::kFolderName / model.filename());
#ifdef MT_HAVE_DESKTOP
        if (pictures) renderer_.emplace();
#else
        (void)pictures;
#endif
        save_ = std::make_unique<engine::SaveStore>(dir_ / "save.json");
        prefs_ = std::make_unique<engine::PrefsStore>(dir_ / "prefs.json");
        engine::SaveStore::SetCurrent(save_.get());
        engine::PrefsStore::SetCurrent(prefs_.get());
        platform::Haptics::SetCurrent(&haptics_);
        platform::Network::SetInternetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        save_->Save("KeyTut", true); // no tutorial hand in the way
        engine::Resources::Clear();
        world = std::make_unique<engine::World>();
        mt::RegisterGameScenes(*world);
        mt::OwnModelLibrary::SetFolder(dir_ / mt::OwnModelLibrary::kFolderName);
        mt::OwnModelLibrary::Scan();
        world->LoadScene(0);
    }
    ~Program() {
        world->Quit();
        world.reset();
        mt::OwnModelLibrary::SetFolder({});
        platform::Haptics::SetCurrent(nullptr);
        engine::SaveStore::SetCurrent(nullptr);
        engine::PrefsStore::SetCurrent(nullptr);
        fs::remove_all(dir_);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    mt::PrefabItemModel* Tile(mt::TypeModel type) const {
        mt::GameScene* scene = mt::GameScene::Current();
        if (scene == nullptr || scene->menu.Get() == nullptr) return nullptr;
        auto& tiles = scene->menu->ListPrefabItemModels;
        auto it = tiles.find(type);
        if (it == tiles.end() || it->second.Get() == nullptr) return nullptr;
        engine::Button* button = it->second->Button.Get();
        return button != nullptr && button->GetGameObject().ActiveInHierarchy() && button->interactable
                   ? it->second.Get()
                   : nullptr;
    }
    // Frames until the selection screen takes taps and, with a renderer, every picture is drawn.
    long StepToSelection() {
        long frames = 0;
        while (!Ready() && frames < 60 * 60) {
            world->Step(kFrame);
            ++frames;
        }
        return frames;
    }
    static mt::TypeModel FirstOwnModel() { return static_cast<mt::TypeModel>(mt::kOwnModelFirst); }

    std::unique_ptr<engine::World> world;

private:
    bool Ready() const {
        if (Tile(mt::TypeModel::MyHouse) == nullptr) return false;
        return !renderer_.has_value() || BenchModels::PicturesDrawn();
    }

    fs::path dir_;
#ifdef MT_HAVE_DESKTOP
    std::optional<platform::OffscreenRenderer> renderer_;
#else
    std::optional<int> renderer_;
#endif
    std::unique_ptr<engine::SaveStore> save_;
    std::unique_ptr<engine::PrefsStore> prefs_;
    platform::NullHaptics haptics_;
};

// What --import does before the model can be opened, and the template the first opening
// builds from it: the file read, the import rules, the template built and prepared.
void BM_ImportOwnModel(benchmark::State& state) {
    const auto marbles = static_cast<int>(state.range(0));
    const std::optional<fs::path> file = BenchModels::WallsFile(marbles);
    if (!file) {
        state.SkipWithError("the model script did not run (python3 and tools/scripts/make_test_vox.py)");
        return;
    }
    engine::World world;
    engine::Resources::Clear();
    mt::SceneTemplates::Register();
    mt::CatalogueContent::RegisterCatalogue(mt::CatalogueContent::FindContentDir(nullptr));
    mt::DataAsset::Shared();
    const std::vector<std::uint32_t> palette = mt::OwnModelLibrary::PaletteColours();
    int built = 0;
    for (auto _ : state) {
        const mt::OwnModelImport result = mt::OwnModelImporter::FromFile(*file, palette);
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
        built = root->GetComponent<mt::ModelController>()->MarbleCount();
        engine::GameObject::DestroyImmediate(root);
        state.ResumeTiming();
    }
    engine::Resources::Clear();
    state.counters["marbles"] = built;
}
BENCHMARK(BM_ImportOwnModel)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

// The tap on a freshly imported model's tile and the frame after it: its template built and
// prepared, the play copy made and set up. Headless: no picture was drawn before, so nothing
// of the model is built yet, as on a start without a renderer.
void BM_FirstOpening(benchmark::State& state) {
    const std::optional<fs::path> file = BenchModels::WallsFile(static_cast<int>(state.range(0)));
    if (!file) {
        state.SkipWithError("the model script did not run");
        return;
    }
    int marbles = 0;
    double heapPerMarble = 0.0, residentPerMarble = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto program = std::make_unique<Program>(std::vector<fs::path>{*file}, false);
        program->StepToSelection();
        mt::PrefabItemModel* tile = program->Tile(Program::FirstOwnModel());
        engine::Heap::ReleaseFreePages();
        const std::size_t heapBefore = mallinfo2().uordblks;
        const long long residentBefore = GameProcess::ResidentBytes(::getpid()).value_or(0);
        state.ResumeTiming();
        if (tile == nullptr || !tile->Button->Click()) {
            state.SkipWithError("the own model's tile took no tap");
            break;
        }
        program->world->Step(kFrame);
        state.PauseTiming();
        const mt::GameScene* scene = mt::GameScene::Current();
        const mt::ModelController* opened = scene && scene->gamePlay ? scene->gamePlay->model.Get() : nullptr;
        marbles = opened ? opened->MarbleCount() : 0;
        engine::Heap::ReleaseFreePages();
        if (marbles > 0) {
            heapPerMarble = static_cast<double>(mallinfo2().uordblks - heapBefore) / marbles;
            residentPerMarble =
                static_cast<double>(GameProcess::ResidentBytes(::getpid()).value_or(0) - residentBefore) / marbles;
        }
        program.reset();
        state.ResumeTiming();
    }
    state.counters["marbles"] = marbles;
    state.counters["heap_B_per_marble"] = heapPerMarble;
    state.counters["rss_B_per_marble"] = residentPerMarble;
    state.SetLabel("headless; tap handler + first frame; memory: held once open, over the selection screen's");
}
BENCHMARK(BM_FirstOpening)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3);

#ifdef MT_HAVE_DESKTOP
// Start-up to a selection screen that takes taps, with every catalogue tile picture drawn by
// the offscreen renderer, one a frame as the start-up screen asks for them.
void BM_StartupToSelection(benchmark::State& state) {
    long frames = 0;
    for (auto _ : state) {
        Program program({}, true);
        frames = program.StepToSelection();
        if (!BenchModels::PicturesDrawn()) state.SkipWithError("the pictures were not all drawn");
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.SetLabel("offscreen GL renderer, pictures drawn; stepped at 60 fps");
}
BENCHMARK(BM_StartupToSelection)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
#endif

} // namespace
