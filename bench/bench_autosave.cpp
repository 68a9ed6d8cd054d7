// Measures the save colouring makes along the way: the whole progress tree with the catalogue's
// largest model (MyHouse, 10,276 marbles in 9 parts) fully coloured, written durably to save.json,
// in the frame or behind it.
#include "BenchFolder.h"

#include "catalogue/KeyES3Manager.h"
#include "catalogue/ProgressRecordText.h"
#include "catalogue/SaveRecordChecks.h"
#include "core/DataAllModel.h"
#include "engine/storage/SaveStore.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kMarbles = 10276;
constexpr int kParts = 9;

mt::DataAllModel MakeTree() {
    mt::DataAllModel tree;
    for (int model = 0; model <= static_cast<int>(mt::TypeModel::MyHouse); ++model) {
        auto record = std::make_shared<mt::DataModel>();
        record->SetDataModel({}, false, false, false);
        tree.DataAll[static_cast<mt::TypeModel>(model)] = record;
    }
    auto& house = *tree.DataAll[mt::TypeModel::MyHouse];
    for (int part = 0; part < kParts; ++part) {
        auto record = std::make_shared<mt::DataPartTheModel>();
        for (int id = 0; id < kMarbles / kParts; ++id)
            record->AddId(id);
        record->IsShow = true;
        house.DataPartTheModel[static_cast<mt::TypePart>(part)] = record;
    }
    return tree;
}

// What one periodic save costs the frame it runs in.
void SaveProgressTree(benchmark::State& state) {
    BenchFolder folder("autosave");
    engine::SaveStore store(folder.File(), engine::SaveStore::kDefaultMaxFileBytes, mt::SaveRecordChecks::All());
    store.Save(mt::KeyES3Manager::KeyTut, true);
    const mt::DataAllModel tree = MakeTree();
    for (auto _ : state) {
        if (!mt::ProgressRecordText::Save(store, mt::KeyES3Manager::KeyDataAllModel, tree, false))
            state.SkipWithError("save failed");
    }
    state.counters["file_bytes"] = static_cast<double>(fs::file_size(folder.File()));
}

// What the frame pays when the write goes behind it: encoding the tree and the file's text.
void SaveProgressTreeInBackground(benchmark::State& state) {
    BenchFolder folder("autosave");
    engine::SaveStore store(folder.File(), engine::SaveStore::kDefaultMaxFileBytes, mt::SaveRecordChecks::All());
    const mt::DataAllModel tree = MakeTree();
    for (auto _ : state) {
        if (!mt::ProgressRecordText::Save(store, mt::KeyES3Manager::KeyDataAllModel, tree, true))
            state.SkipWithError("save failed");
        state.PauseTiming();
        store.WaitForBackgroundWrite();
        state.ResumeTiming();
    }
}

// Opening the store reads the tree in full for its check, and keeps it for the load: what a start
// pays for the tree before the game asks for it.
void OpenStoreWithProgressTree(benchmark::State& state) {
    BenchFolder folder("autosave");
    {
        engine::SaveStore store(folder.File());
        mt::ProgressRecordText::Save(store, mt::KeyES3Manager::KeyDataAllModel, MakeTree(), false);
    }
    for (auto _ : state) {
        engine::SaveStore store(folder.File(), engine::SaveStore::kDefaultMaxFileBytes, mt::SaveRecordChecks::All());
        benchmark::DoNotOptimize(store.KeyExists(mt::KeyES3Manager::KeyDataAllModel));
    }
}

} // namespace

BENCHMARK(SaveProgressTree)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveProgressTreeInBackground)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenStoreWithProgressTree)->Unit(benchmark::kMillisecond);
