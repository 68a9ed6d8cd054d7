// Measures the tween step: many live position tweens moving for ever, one world frame per iteration.
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

// Every allocation of the program is counted, to show that steady tweens allocate nothing per frame.
namespace {
std::size_t allocations = 0;
}
[[gnu::noinline]] void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// A field of objects each moving back and forth, as a screen full of animated pieces would.
void StartMovers(int count) {
    for (int i = 0; i < count; ++i) {
        engine::Transform& t = engine::GameObject::Create("mover")->GetTransform();
        t.SetPosition({static_cast<float>(i % 100), static_cast<float>(i / 100), 0.0f});
        engine::Tweens::Move(t, t.Position() + glm::vec3(0, 0, 5), 1.0f + 0.001f * static_cast<float>(i % 500))
            .SetLoops(-1, engine::LoopType::Yoyo)
            .Detach();
    }
}

void BM_StepPositionTweens(benchmark::State& state) {
    engine::World world;
    StartMovers(static_cast<int>(state.range(0)));
    world.Step(1.0 / 60.0); // every tween has started and captured its start
    const std::size_t before = allocations;
    for (auto _ : state)
        world.Step(1.0 / 60.0);
    state.counters["allocs_per_step"] =
        static_cast<double>(allocations - before) / static_cast<double>(state.iterations());
    state.counters["tweens"] = static_cast<double>(engine::Tweens::PlayingCount());
}
BENCHMARK(BM_StepPositionTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same world with no tweens: what a frame costs without them, to subtract.
void BM_StepIdleObjects(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < state.range(0); ++i)
        engine::GameObject::Create("idle");
    for (auto _ : state)
        world.Step(1.0 / 60.0);
}
BENCHMARK(BM_StepIdleObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
