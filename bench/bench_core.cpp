// Measures the colouring core: a frame while automatic mode fills a big model, opening a big model,
// and saving and loading the progress tree of a fully coloured catalogue against a raw write of it.
#include "BenchFolder.h"

#include "catalogue/CatalogueContent.h"
#include "catalogue/DataConfig.h"
#include "catalogue/PopupChooseModelController.h"
#include "catalogue/ProgressRecordText.h"
#include "catalogue/SaveRecordChecks.h"
#include "core/DataAllModel.h"
#include "core/GamePlayController.h"
#include "core/ModelController.h"
#include "engine/core/Log.h"
#include "engine/resources/ObjectPool.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/storage/DurableFile.h"
#include "engine/storage/PrefsStore.h"
#include "engine/storage/SaveStore.h"
#include "scenes/GameScene.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneTemplates.h"
#include "support/FixtureCatalogue.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kParts = 4;
constexpr int kColours = 8;

// The game scene on a scratch data folder, with the Heart replaced by a grid model of the given size.
class BigModelScene {
public:
    explicit BigModelScene(int marbles)
        : dir_(std::filesystem::temp_directory_path() / ("mt-bench-core-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        save_ = std::make_unique<engine::SaveStore>(dir_ / "save.json");
        prefs_ = std::make_unique<engine::PrefsStore>(dir_ / "prefs.json");
        engine::SaveStore::SetCurrent(save_.get());
        engine::PrefsStore::SetCurrent(prefs_.get());
        engine::Log::Get().set_level(spdlog::level::warn);
        engine::Resources::Clear();
        world_ = std::make_unique<engine::World>();
        mt::RegisterGameScenes(*world_);
        mt::FixtureCatalogue::Register();
        engine::Resources::RegisterTemplate("PrefabModel/Heart", [marbles] {
            return mt::FixtureCatalogue::MakeModelTemplate(
                mt::TypeModel::Heart, mt::FixtureCatalogue::GridParts(kParts, marbles / kParts, kColours));
        });
        world_->LoadScene(mt::GameScene::kBuildIndex);
        world_->Step(kFrame);
    }
    ~BigModelScene() {
        world_->Quit();
        world_.reset();
        engine::SaveStore::SetCurrent(nullptr);
        engine::PrefsStore::SetCurrent(nullptr);
        save_.reset();
        prefs_.reset();
        std::filesystem::remove_all(dir_);
        engine::Log::Get().set_level(spdlog::level::info);
    }

    mt::GameScene& Scene() const { return *mt::GameScene::Current(); }
    mt::GamePlayController& Play() const { return *Scene().gamePlay.Get(); }
    void Step() { world_->Step(kFrame); }
    void OpenHeart() {
        Scene().menu->OnClickItemModel(mt::TypeModel::Heart);
        Step();
    }

private:
    std::filesystem::path dir_;
    std::unique_ptr<engine::SaveStore> save_;
    std::unique_ptr<engine::PrefsStore> prefs_;
    std::unique_ptr<engine::World> world_;
};

// One frame of the game while automatic mode colours the model, one marble per routine.
void BM_AutoFillFrame(benchmark::State& state) {
    const int marbles = static_cast<int>(state.range(0));
    BigModelScene scene(marbles);
    scene.OpenHeart();
    for (int i = 0; i < 60; ++i)
        scene.Step(); // the first part has slid in
    scene.Play().isTest = true;
    scene.Play().isAutoFill = true;
    for (int i = 0; i < 120; ++i)
        scene.Step(); // flights in the air, landings, shakes: steady state
    for (auto _ : state)
        scene.Step();
    state.counters["marbles"] = marbles;
}
BENCHMARK(BM_AutoFillFrame)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// SetUpModel of a big model: from the pool (warm), first opening or restoring three coloured parts.
void BM_SetUpModel(benchmark::State& state) {
    const int marbles = static_cast<int>(state.range(0));
    const bool restore = state.range(1) != 0;
    BigModelScene scene(marbles);
    scene.OpenHeart();
    mt::GamePlayController& gp = scene.Play();
    mt::PopupChooseModelController& menu = *scene.Scene().menu.Get();
    mt::ModelController* templ = menu.AssetModels.at(mt::TypeModel::Heart).Get();
    const auto record = menu.dataUserAllModel.Find(mt::TypeModel::Heart);
    if (restore) {
        for (int p = 0; p + 1 < templ->PartCount(); ++p) {
            const mt::PartTheModel* part = templ->PartAt(p);
            std::vector<int> all(part->MarblesList.size());
            for (std::size_t i = 0; i < all.size(); ++i)
                all[i] = static_cast<int>(i);
            record->DataPartTheModel.at(part->typePart)->SetDataPartTheModel(all, true);
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (mt::ModelController* shown = gp.model.Get()) engine::ObjectPool::Instance().Return(&shown->GetGameObject());
        state.ResumeTiming();
        gp.SetUpModel(record, templ, 0);
    }
    state.counters["marbles"] = marbles;
}
BENCHMARK(BM_SetUpModel)->Args({20000, 0})->Args({20000, 1})->Unit(benchmark::kMillisecond);

// The progress tree with every model of the real catalogue (the fixture one without content)
// fully coloured, and the number of ids in it.
mt::DataAllModel FullyColouredTree(std::size_t& ids) {
    engine::Resources::Clear();
    mt::SceneTemplates::Register(); // the pivot marker every model is prepared with
    const auto content = mt::CatalogueContent::FindContentDir(nullptr);
    if (content.empty() || !mt::CatalogueContent::RegisterCatalogue(content)) mt::FixtureCatalogue::Register();
    mt::DataAllModel tree;
    const auto config = engine::Resources::LoadAsset<mt::DataConfig>(mt::PopupChooseModelController::kCataloguePath);
    ids = 0;
    for (const auto& [type, asset] : config->AssetModels) {
        const auto* model = engine::Resources::Load<mt::ModelController>(
            mt::PopupChooseModelController::kModelPathPrefix + mt::TypeModelName(type));
        if (model == nullptr) continue;
        auto record = std::make_shared<mt::DataModel>();
        record->SetDataModel({}, false, true, true);
        for (const auto& part : model->PartTheModelList) {
            auto data = std::make_shared<mt::DataPartTheModel>();
            std::vector<int> all(part->MarblesList.size());
            for (std::size_t i = 0; i < all.size(); ++i)
                all[i] = static_cast<int>(all.size() - 1 - i);
            ids += all.size();
            data->SetDataPartTheModel(std::move(all), true);
            record->DataPartTheModel[part->typePart] = data;
        }
        tree.DataAll[type] = record;
    }
    return tree;
}

mt::DataAllModel FullyColouredTree(benchmark::State& state) {
    std::size_t ids = 0;
    engine::World world;
    mt::DataAllModel tree = FullyColouredTree(ids);
    state.counters["models"] = static_cast<double>(tree.DataAll.size());
    state.counters["ids"] = static_cast<double>(ids);
    return tree;
}

// The floor a durable save is held against: the bytes written to a file and flushed to the disk,
// with no encoding, no renames and no reading back.
bool RawDurableWrite(const std::string& file, std::string_view bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const bool ok =
        fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    return ok;
}

std::string FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The record the game saves after each landing, the largest part's: a save changes only that.
mt::DataPartTheModel& LargestPart(mt::DataAllModel& tree) {
    mt::DataPartTheModel* largest = nullptr;
    for (const auto& [type, model] : tree.DataAll)
        for (const auto& [slot, part] : model->DataPartTheModel)
            if (!largest || part->listIdMarblesFillColor.size() > largest->listIdMarblesFillColor.size())
                largest = part.get();
    return *largest;
}

// One durable save of the tree, then the game's start-up read of it: the file opened, parsed and
// checked as the game opens its save, and the tree decoded. A disk's flush time swings with what
// else the machine writes, so each iteration also makes a raw durable write of the same bytes
// (not timed) and vs_raw_write is the ratio of the two under the same conditions. With
// `changeOnePart`, the largest part loses or regains its last id before each save, as a landing
// changes one part between two saves.
void SaveLoadFullTree(benchmark::State& state, bool changeOnePart) {
    using Clock = std::chrono::steady_clock;
    engine::Log::Get().set_level(spdlog::level::warn);
    const BenchFolder folder("tree");
    mt::DataAllModel tree = FullyColouredTree(state);
    mt::DataPartTheModel& changed = LargestPart(tree);
    const int lastId = changed.listIdMarblesFillColor.back();
    engine::SaveStore store(folder.File(), engine::SaveStore::kDefaultMaxFileBytes, mt::SaveRecordChecks::All());
    mt::ProgressRecordText::Save(store, "DataAllModel", tree, false);
    const std::string bytes = FileBytes(folder.File());
    const std::string raw = folder.File("raw.json").string();
    Clock::duration saveLoad{}, rawWrite{};
    for (auto _ : state) {
        if (changeOnePart) {
            state.PauseTiming();
            auto& ids = changed.listIdMarblesFillColor;
            if (ids.back() == lastId) ids.pop_back();
            else ids.push_back(lastId);
            state.ResumeTiming();
        }
        const auto start = Clock::now();
        if (!mt::ProgressRecordText::Save(store, "DataAllModel", tree, false)) state.SkipWithError("save failed");
        const engine::SaveStore opened(folder.File(), engine::SaveStore::kDefaultMaxFileBytes,
                                       mt::SaveRecordChecks::All());
        benchmark::DoNotOptimize(mt::ProgressRecordText::Load(opened, "DataAllModel"));
        const auto saved = Clock::now();
        state.PauseTiming();
        if (!RawDurableWrite(raw, bytes)) state.SkipWithError("raw write failed");
        const auto written = Clock::now();
        state.ResumeTiming();
        saveLoad += saved - start;
        rawWrite += written - saved;
    }
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
    state.counters["vs_raw_write"] = std::chrono::duration<double>(saveLoad).count() /
                                     std::max(1e-9, std::chrono::duration<double>(rawWrite).count());
    engine::Log::Get().set_level(spdlog::level::info);
}

void BM_SaveLoadFullTree(benchmark::State& state) { SaveLoadFullTree(state, false); }
BENCHMARK(BM_SaveLoadFullTree)->Unit(benchmark::kMillisecond);

void BM_SaveLoadFullTreeOnePartChanged(benchmark::State& state) { SaveLoadFullTree(state, true); }
BENCHMARK(BM_SaveLoadFullTreeOnePartChanged)->Unit(benchmark::kMillisecond);

void BM_RawDurableWriteFullTree(benchmark::State& state) {
    engine::Log::Get().set_level(spdlog::level::warn);
    const BenchFolder folder("tree");
    {
        engine::SaveStore store(folder.File());
        mt::ProgressRecordText::Save(store, "DataAllModel", FullyColouredTree(state), false);
    }
    const std::string bytes = FileBytes(folder.File());
    const std::string target = folder.File("raw.json").string();
    for (auto _ : state) {
        if (!RawDurableWrite(target, bytes)) state.SkipWithError("raw write failed");
    }
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
    engine::Log::Get().set_level(spdlog::level::info);
}
BENCHMARK(BM_RawDurableWriteFullTree)->Unit(benchmark::kMillisecond);

// The store's own durable write of the same bytes with nothing to encode or read: the temporary
// file flushed, the two renames and the folder flushed. What a save costs at the least.
void BM_StoreWriteFullTree(benchmark::State& state) {
    engine::Log::Get().set_level(spdlog::level::warn);
    const BenchFolder folder("tree");
    {
        engine::SaveStore store(folder.File());
        mt::ProgressRecordText::Save(store, "DataAllModel", FullyColouredTree(state), false);
    }
    const std::string bytes = FileBytes(folder.File());
    const auto target = folder.File("store.json");
    std::string error;
    for (auto _ : state) {
        if (!engine::DurableFile::ReplaceKeepingPrevious(target, bytes, folder.File("store.json.bak"), &error))
            state.SkipWithError(error.c_str());
    }
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
    engine::Log::Get().set_level(spdlog::level::info);
}
BENCHMARK(BM_StoreWriteFullTree)->Unit(benchmark::kMillisecond);

} // namespace
