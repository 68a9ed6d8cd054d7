// Frame cost of the runtime: idle objects, and routines started and finished in bulk.
#include "engine/routine/WaitUtils.h"
#include "engine/scene/World.h"

#include <benchmark/benchmark.h>

namespace {

struct Idle : engine::Component {
    int ticks = 0;
    void Update() override { ++ticks; }
};

struct Passive : engine::Component {};

// One frame with N objects that each carry an updating component, and with N that carry a
// component without per-frame work (the marbles' case): the second must stay near free.
void BM_FrameIdleObjects(benchmark::State& state) {
    engine::World world;
    const bool updating = state.range(1) != 0;
    for (int i = 0; i < state.range(0); ++i) {
        engine::GameObject* o = engine::GameObject::Create("o");
        if (updating) {
            o->AddComponent<Idle>();
        } else {
            o->AddComponent<Passive>();
        }
    }
    world.Step(1.0 / 60);
    for (auto _ : state)
        world.Step(1.0 / 60);
    state.SetLabel(updating ? "with Update" : "no Update");
}
BENCHMARK(BM_FrameIdleObjects)->Args({50000, 1})->Args({50000, 0})->Unit(benchmark::kMicrosecond);

engine::Routine OneFrame() { co_await engine::WaitForNextFrame{}; }

// Starting N routines that each wait one frame, then the frame that finishes them all.
void BM_RoutinesStartAndFinish(benchmark::State& state) {
    engine::World world;
    auto* host = engine::GameObject::Create("host")->AddComponent<Passive>();
    for (auto _ : state) {
        for (int i = 0; i < state.range(0); ++i)
            host->StartCoroutine(OneFrame());
        world.Step(1.0 / 60);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RoutinesStartAndFinish)->Arg(100000)->Unit(benchmark::kMillisecond);

// Many routines sharing one pre-made wait, stepping frame after frame.
engine::Routine Looping() {
    for (;;)
        co_await engine::WaitUtils::Wait0p1Sec;
}

void BM_FrameWithWaitingRoutines(benchmark::State& state) {
    engine::World world;
    auto* host = engine::GameObject::Create("host")->AddComponent<Passive>();
    for (int i = 0; i < state.range(0); ++i)
        host->StartCoroutine(Looping());
    for (auto _ : state)
        world.Step(1.0 / 60);
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
