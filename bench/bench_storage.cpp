// Measures the save store with a record of 500,000 ints: durable save, load, and opening the file.
#include "BenchFolder.h"

#include "engine/storage/SaveStore.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kNumbers = 500000;

struct BigRecord {
    std::vector<int> numbers;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(BigRecord, numbers)

BigRecord MakeRecord() {
    BigRecord record;
    record.numbers.resize(kNumbers);
    // Spread over the whole int range so the text has realistic widths, not just small digits.
    for (int i = 0; i < kNumbers; ++i)
        record.numbers[i] = static_cast<int>(static_cast<unsigned>(i) * 2654435761u);
    return record;
}

void SaveRecord(benchmark::State& state) {
    BenchFolder folder("storage");
    engine::SaveStore store(folder.File());
    const BigRecord record = MakeRecord();
    for (auto _ : state) {
        if (!store.Save("DataAllModel", record)) state.SkipWithError("save failed");
    }
    state.counters["file_bytes"] = static_cast<double>(fs::file_size(folder.File()));
}

void LoadRecord(benchmark::State& state) {
    BenchFolder folder("storage");
    engine::SaveStore store(folder.File());
    store.Save("DataAllModel", MakeRecord());
    for (auto _ : state) {
        const auto record = store.Load<BigRecord>("DataAllModel");
        benchmark::DoNotOptimize(record.numbers.data());
    }
}

// Opening reads, parses and checks the whole file: what the game pays once at start-up.
void OpenStoreWithRecord(benchmark::State& state) {
    BenchFolder folder("storage");
    engine::SaveStore(folder.File()).Save("DataAllModel", MakeRecord());
    for (auto _ : state) {
        engine::SaveStore store(folder.File());
        benchmark::DoNotOptimize(store.KeyExists("DataAllModel"));
    }
}

BENCHMARK(SaveRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenStoreWithRecord)->Unit(benchmark::kMillisecond);

} // namespace
