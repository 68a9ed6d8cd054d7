// Measures importing and preparing the catalogue's .vox models, reading the catalogue, and each marble's memory.
#include "BenchModels.h"
#include "GameProcess.h"

#include "catalogue/CatalogueContent.h"
#include "catalogue/DataAsset.h"
#include "catalogue/ModelImporter.h"
#include "catalogue/OwnModelLibrary.h"
#include "catalogue/Palette.h"
#include "core/Marbles.h"
#include "core/ModelController.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "scenes/SceneTemplates.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <new>

namespace {

// Heap in use by the whole program, by the allocator's own measure of each block.
std::atomic<long long> liveHeapBytes{0};

} // namespace

void* operator new(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) throw std::bad_alloc();
    liveHeapBytes.fetch_add(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
    return p;
}

// This file replaces the global allocation functions, so free() here does pair with the malloc()
// of the replaced operator new; g++ cannot see that and warns.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept {
    if (p == nullptr) return;
    liveHeapBytes.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

// A world with the game's templates and the real catalogue registered, its materials asset built.
class CatalogueWorld {
public:
    CatalogueWorld() {
        engine::Resources::Clear();
        mt::SceneTemplates::Register();
        contentDir_ = mt::CatalogueContent::FindContentDir(nullptr);
        mt::CatalogueContent::RegisterCatalogue(contentDir_);
        mt::DataAsset::Shared();
    }
    ~CatalogueWorld() { engine::Resources::Clear(); }
    CatalogueWorld(const CatalogueWorld&) = delete;
    CatalogueWorld& operator=(const CatalogueWorld&) = delete;

    std::filesystem::path File(mt::TypeModel type) const { return mt::CatalogueContent::ModelFile(contentDir_, type); }

private:
    engine::World world_;
    std::filesystem::path contentDir_;
};

engine::GameObject* ImportOrSkip(const CatalogueWorld& content, mt::TypeModel type, benchmark::State& state) {
    std::string error;
    engine::GameObject* root = mt::ModelImporter::Import(content.File(type), type, &error);
    if (root == nullptr) state.SkipWithError(error.c_str());
    return root;
}

// Read, check, build and prepare one model, as its first tap in a run does.
void BM_ImportModel(benchmark::State& state) {
    const auto type = static_cast<mt::TypeModel>(state.range(0));
    state.SetLabel(mt::TypeModelName(type));
    CatalogueWorld content;
    int marbles = 0;
    for (auto _ : state) {
        engine::GameObject* root = ImportOrSkip(content, type, state);
        if (root == nullptr) break;
        state.PauseTiming();
        marbles = root->GetComponent<mt::ModelController>()->MarbleCount();
        engine::GameObject::DestroyImmediate(root);
        state.ResumeTiming();
    }
    state.counters["marbles"] = marbles;
    state.counters["marbles_per_s"] = benchmark::Counter(marbles, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ImportModel)->DenseRange(0, mt::kTypeModelCount - 1)->Unit(benchmark::kMillisecond);

void BM_ImportWholeCatalogue(benchmark::State& state) {
    CatalogueWorld content;
    std::vector<engine::GameObject*> roots;
    for (auto _ : state) {
        for (int value = 0; value < mt::kTypeModelCount; ++value)
            roots.push_back(ImportOrSkip(content, static_cast<mt::TypeModel>(value), state));
        state.PauseTiming();
        for (engine::GameObject* root : roots)
            if (root != nullptr) engine::GameObject::DestroyImmediate(root);
        roots.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportWholeCatalogue)->Unit(benchmark::kMillisecond);

// What building "Data/DataModel" (and the --catalogue listing) costs: every file read and checked.
void BM_ReadAndCheckCatalogue(benchmark::State& state) {
    CatalogueWorld content;
    const int paletteSize = static_cast<int>(mt::DataAsset::Shared()->listMaterials.size());
    for (auto _ : state)
        for (int value = 0; value < mt::kTypeModelCount; ++value)
            benchmark::DoNotOptimize(
                mt::ModelImporter::Read(content.File(static_cast<mt::TypeModel>(value)), paletteSize));
}
BENCHMARK(BM_ReadAndCheckCatalogue)->Unit(benchmark::kMillisecond);

// The game's windowed process with one model open, as the player has it: its resident set
// (everything: objects, renderer, physics, allocator slack), settled after the opening.
std::optional<long long> WindowedRssWithOpen(const std::string& model, const std::filesystem::path& ownModel) {
    const auto dir = std::filesystem::temp_directory_path() / ("mt-bench-rss-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data" / mt::OwnModelLibrary::kFolderName);
    std::filesystem::copy_file(ownModel, dir / "data" / mt::OwnModelLibrary::kFolderName / ownModel.filename());
    std::ofstream(dir / "open.json") << R"({"at": 12.0, "press": ")" << model << "\"}\n";
    const std::optional<long long> rss =
        GameProcess::RunAndSampleRss({"--window", "720x1280", "--data-dir", (dir / "data").string(), "--script",
                                      (dir / "open.json").string(), "--seconds", "30"},
                                     22.0);
    std::filesystem::remove_all(dir);
    return rss;
}

// Memory per marble, two ways. The process: the windowed game's resident set with the 200k-marble
// own model open minus the same with the smallest catalogue model open, per marble between them.
// The allocator: heap held per marble by a prepared template and by the play copy made from it,
// over the whole catalogue; and the fixed size of what every marble object carries.
void BM_MemoryPerMarble(benchmark::State& state) {
    constexpr int kLarge = 200000;
    const std::optional<std::filesystem::path> large = BenchModels::WallsFile(kLarge);
    if (!large) {
        state.SkipWithError("the model script did not run");
        return;
    }
    long long templateBytes = 0, copyBytes = 0, marbles = 0, smallest = 0;
    std::string smallestName;
    std::optional<long long> rssSmall, rssLarge;
    for (auto _ : state) {
        CatalogueWorld content;
        templateBytes = copyBytes = marbles = 0;
        smallest = std::numeric_limits<long long>::max();
        for (int value = 0; value < mt::kTypeModelCount; ++value) {
            const auto type = static_cast<mt::TypeModel>(value);
            const long long before = liveHeapBytes.load();
            engine::GameObject* root = ImportOrSkip(content, type, state);
            if (root == nullptr) return;
            const long long built = liveHeapBytes.load();
            engine::GameObject* copy = engine::GameObject::Instantiate(*root);
            copyBytes += liveHeapBytes.load() - built;
            templateBytes += built - before;
            const int count = root->GetComponent<mt::ModelController>()->MarbleCount();
            marbles += count;
            if (count < smallest) {
                smallest = count;
                smallestName = mt::TypeModelName(type);
            }
            engine::GameObject::DestroyImmediate(copy);
            engine::GameObject::DestroyImmediate(root);
        }
        rssSmall = WindowedRssWithOpen(smallestName, *large);
        rssLarge = WindowedRssWithOpen(large->stem().string(), *large);
        if (!rssSmall || !rssLarge) state.SkipWithError("the windowed game did not run to its end");
    }
    state.counters["marbles"] = static_cast<double>(marbles);
    state.counters["template_B_per_marble"] = static_cast<double>(templateBytes) / static_cast<double>(marbles);
    state.counters["copy_B_per_marble"] = static_cast<double>(copyBytes) / static_cast<double>(marbles);
    state.counters["sizeof_objects_B"] =
        static_cast<double>(sizeof(engine::GameObject) + sizeof(mt::Marbles) + sizeof(engine::MeshFilter) +
                            sizeof(engine::MeshRenderer) + sizeof(engine::Collider));
    if (rssSmall && rssLarge) {
        state.counters["rss_small_MB"] = static_cast<double>(*rssSmall) / 1e6;
        state.counters["rss_200k_MB"] = static_cast<double>(*rssLarge) / 1e6;
        state.counters["rss_B_per_marble"] =
            static_cast<double>(*rssLarge - *rssSmall) / static_cast<double>(kLarge - smallest);
    }
    state.SetLabel("RSS: windowed, offscreen driver, 720x1280; smallest: " + smallestName);
}
BENCHMARK(BM_MemoryPerMarble)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
