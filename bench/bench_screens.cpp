// What a player waits for: start-up to a selection screen that takes taps, the largest model opening, a colouring
// frame.
#include "catalogue/PopupChooseModelController.h"
#include "catalogue/PrefabItemModel.h"
#include "core/GamePlayController.h"
#include "core/ItemColorBucket.h"
#include "core/Marbles.h"
#include "core/PartTheModel.h"
#include "core/TypeModel.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/storage/PrefsStore.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Button.h"
#include "platform/Haptics.h"
#include "platform/Network.h"
#include "platform/null/NullHaptics.h"
#include "scenes/GameScene.h"
#include "scenes/GameScenes.h"
#include "view/FindHint.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kHeadless = "headless, pictures are stand-ins";

// A fresh program on its own empty data folder, as a first start finds it.
class Program {
public:
    Program() : dir_(std::filesystem::temp_directory_path() / ("mt-bench-screens-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        save_ = std::make_unique<engine::SaveStore>(dir_ / "save.json");
        prefs_ = std::make_unique<engine::PrefsStore>(dir_ / "prefs.json");
        engine::SaveStore::SetCurrent(save_.get());
        engine::PrefsStore::SetCurrent(prefs_.get());
        platform::Haptics::SetCurrent(&haptics_);
        platform::Network::SetInternetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        save_->Save("KeyTut", true); // no tutorial hand in the way of the measured frames
        engine::Resources::Clear();
        world = std::make_unique<engine::World>();
        mt::RegisterGameScenes(*world);
        world->LoadScene(0);
    }
    ~Program() {
        world->Quit();
        world.reset();
        platform::Haptics::SetCurrent(nullptr);
        engine::SaveStore::SetCurrent(nullptr);
        engine::PrefsStore::SetCurrent(nullptr);
        std::filesystem::remove_all(dir_);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The tile of that model, once the selection screen is up and its tiles take taps.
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
    // Frames stepped until the selection screen takes taps; the welcome's wait is game time.
    long StepToSelection() {
        long frames = 0;
        while (Tile(mt::TypeModel::MyHouse) == nullptr && frames < 60 * 30) {
            world->Step(kFrame);
            ++frames;
        }
        return frames;
    }

    std::unique_ptr<engine::World> world;

private:
    std::filesystem::path dir_;
    std::unique_ptr<engine::SaveStore> save_;
    std::unique_ptr<engine::PrefsStore> prefs_;
    platform::NullHaptics haptics_;
};

void BM_StartupToSelection(benchmark::State& state) {
    long frames = 0;
    for (auto _ : state) {
        Program program;
        frames = program.StepToSelection();
        if (program.Tile(mt::TypeModel::MyHouse) == nullptr) state.SkipWithError("no selection screen");
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.SetLabel(std::string(kHeadless) + "; the welcome's wait stepped at 60 fps");
}
BENCHMARK(BM_StartupToSelection)->Unit(benchmark::kMillisecond)->Iterations(5);

// The tile's tap handler and the frame after it, which builds MyHouse's 10,276 marbles.
void BM_OpenMyHouse(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto program = std::make_unique<Program>();
        program->StepToSelection();
        mt::PrefabItemModel* tile = program->Tile(mt::TypeModel::MyHouse);
        state.ResumeTiming();
        if (tile == nullptr || !tile->Button->Click()) state.SkipWithError("the tile took no tap");
        program->world->Step(kFrame);
        state.PauseTiming();
        program.reset();
        state.ResumeTiming();
    }
    state.SetLabel(std::string(kHeadless) + "; tap handler + first frame");
}
BENCHMARK(BM_OpenMyHouse)->Unit(benchmark::kMillisecond)->Iterations(5);

// One step of the colouring screen on MyHouse while the player colours: a flight launched by
// the game's own press path every step and, once the first ones arrived, one landing. Headless,
// so nothing is drawn: bench_render's BM_ColouringFrame measures the frame with its drawing.
void BM_ColouringStep(benchmark::State& state) {
    Program program;
    program.StepToSelection();
    mt::PrefabItemModel* tile = program.Tile(mt::TypeModel::MyHouse);
    if (tile == nullptr || !tile->Button->Click()) {
        state.SkipWithError("the tile took no tap");
        return;
    }
    for (int i = 0; i < 180; ++i)
        program.world->Step(kFrame); // the camera and the HUD settle
    mt::GamePlayController* play = mt::GameScene::Current()->gamePlay.Get();
    auto launch = [&] {
        mt::PartTheModel* part = play ? play->ChosenPart() : nullptr;
        const mt::ItemColorBucket* bucket = play ? play->itemColorBucketChoose.Get() : nullptr;
        mt::Marbles* marble = part && bucket ? part->FirstFreeMarble(bucket->Number) : nullptr;
        if (marble == nullptr) return false;
        part->UnOnClickMarble(marble->Id);
        play->InitMaskColor(marble);
        return true;
    };
    for (int i = 0; i < 60; ++i) { // flights under way and landing
        launch();
        program.world->Step(kFrame);
    }
    for (auto _ : state) {
        if (!launch()) {
            state.SkipWithError("no marble of the chosen colour left to colour");
            break;
        }
        program.world->Step(kFrame);
    }
    state.SetLabel(std::string(kHeadless) + "; MyHouse, a launch and a landing per World::Step");
}
BENCHMARK(BM_ColouringStep)->Unit(benchmark::kMicrosecond)->Iterations(1500);

} // namespace

// One press of the find hint on MyHouse's first part: ranking the free marbles of the chosen
// number and searching a clear viewpoint for the first that has one.
void BM_FindOnMyHouse(benchmark::State& state) {
    Program program;
    program.StepToSelection();
    mt::PrefabItemModel* tile = program.Tile(mt::TypeModel::MyHouse);
    if (tile == nullptr || !tile->Button->Click()) {
        state.SkipWithError("the tile took no tap");
        return;
    }
    for (int i = 0; i < 180; ++i)
        program.world->Step(kFrame);
    auto* hint = mt::GameScene::Current()->gamePlay->GetGameObject().GetComponentInChildren<mt::FindHint>();
    for (auto _ : state)
        if (hint == nullptr || hint->Find() == nullptr) state.SkipWithError("nothing found");
    state.SetLabel(std::string(kHeadless) + "; MyHouse part 1, one Find()");
}
BENCHMARK(BM_FindOnMyHouse)->Unit(benchmark::kMillisecond);
