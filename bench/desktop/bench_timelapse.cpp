// Saving a replay: an 8 s animation of MyHouse (about 10,000 marbles) at 480 px, drawn offscreen and encoded as a GIF.
#include "platform/desktop/OffscreenRenderer.h"

#include "catalogue/PopupChooseModelController.h"
#include "core/DataModel.h"
#include "core/ModelController.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/storage/SaveStore.h"
#include "scenes/GameScenes.h"
#include "view/TimelapseExport.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

// Every marble coloured, each part in a scattered order, as a player's sweeps leave it.
std::shared_ptr<mt::DataModel> FinishedRecord(const mt::ModelController& model) {
    auto record = std::make_shared<mt::DataModel>();
    for (const auto& part : model.PartTheModelList) {
        const std::size_t n = part->MarblesList.size();
        std::vector<int> ids(n);
        // 7919 is prime, so stepping by it modulo n visits each index once unless n is a multiple
        // of 7919. With n = 10 the ids run 0, 9, 8, 7 and so on down to 1.
        for (std::size_t i = 0; i < n; ++i)
            ids[i] = static_cast<int>((i * 7919) % n);
        // For a multiple of 7919 the step above repeats ids: n = 7919 gives only 0, n = 15838 only
        // 0 and 7919. Plain order replaces it so that each marble still appears once. An empty
        // part also gets here, and the loop does nothing.
        if (n % 7919 == 0)
            for (std::size_t i = 0; i < n; ++i)
                ids[i] = static_cast<int>(i);
        auto data = std::make_shared<mt::DataPartTheModel>();
        data->SetDataPartTheModel(ids, true);
        record->DataPartTheModel[part->typePart] = data;
    }
    record->SetDataModel(record->DataPartTheModel, false, true, true);
    return record;
}

void BM_SaveAnimationOfMyHouse(benchmark::State& state) {
    // The process id keeps two runs at the same time out of each other's folder, which is deleted
    // whole at the end.
    const auto dir = std::filesystem::temp_directory_path() / ("mt-bench-timelapse-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::SaveStore save(dir / "save.json");
    engine::SaveStore::SetCurrent(&save);
    engine::World world;
    mt::RegisterGameScenes(world);
    platform::OffscreenRenderer renderer;
    const auto* model = engine::Resources::Load<mt::ModelController>(
        std::string(mt::PopupChooseModelController::kModelPathPrefix) + "MyHouse");
    if (model == nullptr) {
        state.SkipWithError("no MyHouse in the catalogue");
        return;
    }
    const auto record = FinishedRecord(*model);
    mt::TimelapseSettings settings; // 480 px on the short side of 720 x 1280, 15 frames a second, 8 s
    const auto gif = dir / "MyHouse.gif";
    double bytes = 0.0;
    for (auto _ : state) {
        // A new job for each iteration, writing over the same path, so an iteration times one
        // whole export from start to finished file.
        mt::TimelapseExport job;
        if (auto error = job.Start(*model, *record, gif, std::nullopt, settings)) {
            state.SkipWithError(error->c_str());
            break;
        }
        // A step that returns false is followed by a 1 ms sleep, so the wait does not spin on a
        // core.
        while (!job.Finished())
            if (!job.Step()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The loop above ends on Finished alone, so a failure during the export is looked for
        // here, before the file is measured.
        if (job.Error()) {
            state.SkipWithError(job.Error()->c_str());
            break;
        }
        bytes = static_cast<double>(std::filesystem::file_size(gif));
    }
    state.counters["file_MB"] = bytes / 1e6;
    state.counters["marbles"] = model->MarbleCount();
    engine::SaveStore::SetCurrent(nullptr);
    std::filesystem::remove_all(dir);
}
// Real time counts the sleeps too, which CPU time would miss. The count is fixed at two exports,
// not chosen by the library.
BENCHMARK(BM_SaveAnimationOfMyHouse)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
