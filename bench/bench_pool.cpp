// Measures a warm pool spawn and return of a 50-part template against building the copy anew.
#include "engine/resources/ObjectPool.h"
#include "engine/scene/World.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kParts = 50;

// What a part carries in the game: one copyable component that takes part in the frame.
class Part : public engine::Cloneable<Part> {
public:
    // Enabling only bumps a counter, so the timings carry the cost of reaching every part and
    // almost no work of the component's own.
    void OnEnable() override { ++enables; }
    int enables = 0;
};

// The root carries a Part as well, so one copy is 51 objects with 51 components: the root and its
// 50 direct children.
engine::GameObject* MakeTemplate() {
    engine::GameObject* root = engine::GameObject::CreateTemplate("Model");
    root->AddComponent<Part>();
    for (int i = 0; i < kParts; ++i) {
        engine::GameObject* part =
            engine::GameObject::CreateTemplate("Part" + std::to_string(i), &root->GetTransform());
        part->AddComponent<Part>();
    }
    return root;
}

void BM_PoolWarmSpawnReturn(benchmark::State& state) {
    engine::World world;
    engine::GameObject* templ = MakeTemplate();
    engine::GameObject* parent = engine::GameObject::Create("Parent");
    engine::ObjectPool& pool = engine::ObjectPool::Instance();
    // One untimed round trip pays for building the first copy, so the loop below finds the pool
    // already filled.
    pool.Return(pool.Spawn(*templ, &parent->GetTransform()));
    for (auto _ : state) {
        engine::GameObject* copy = pool.Spawn(*templ, &parent->GetTransform());
        benchmark::DoNotOptimize(copy);
        // Returning the copy inside the loop starts each iteration from the same pool state;
        // without it, later spawns would find no returned copy.
        pool.Return(copy);
    }
}
BENCHMARK(BM_PoolWarmSpawnReturn);

void BM_ColdInstantiateDestroy(benchmark::State& state) {
    engine::World world;
    engine::GameObject* templ = MakeTemplate();
    engine::GameObject* parent = engine::GameObject::Create("Parent");
    for (auto _ : state) {
        engine::GameObject* copy = engine::GameObject::Instantiate(*templ, &parent->GetTransform());
        benchmark::DoNotOptimize(copy);
        // Destroying at once keeps copies from piling up under the parent, and puts the teardown
        // in the timing as the counterpart of Return.
        engine::GameObject::DestroyImmediate(copy);
    }
}
BENCHMARK(BM_ColdInstantiateDestroy);

} // namespace
