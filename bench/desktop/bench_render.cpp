// Frame costs of the desktop renderer on the offscreen driver: instancing, techniques, idle and changing frames.
#include "platform/desktop/DesktopSession.h"

#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/ObjectPool.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <memory>
#include <vector>

namespace {

using platform::MarbleTechnique;

constexpr int kMarblesPerPart = 1000;
constexpr double kFrameSeconds = 1.0 / 60.0;
// A flight and the pause before the flying marble goes back to the pool, as the game times them.
constexpr float kFlightSeconds = 0.5f;
constexpr int kLandingPauseFrames = 18;
constexpr int kLaunchPoints = 4;

// CPU time of the calling thread: what a frame costs the main thread, apart from the
// rasteriser's own threads.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A cube of marbles in parts of a thousand, framed by the camera in a 720 x 1280 window.
class Scene {
public:
    Scene(int marbles, MarbleTechnique technique) {
        camera_ = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
        model_ = engine::GameObject::Create("Model");
        const int side = static_cast<int>(std::ceil(std::cbrt(static_cast<double>(marbles))));
        camera_->GetTransform().SetPosition({0.0f, 0.0f, -2.4f * static_cast<float>(side)});
        palette_ = {Material({0.9f, 0.3f, 0.3f}), Material({0.3f, 0.5f, 0.9f}), Material({0.3f, 0.8f, 0.4f})};
        auto mesh = std::make_shared<const engine::Mesh>(engine::Mesh{"Sphere", engine::MeshShape::Sphere, 0.5f});
        engine::Transform* part = nullptr;
        for (int i = 0; i < marbles; ++i) {
            if (i % kMarblesPerPart == 0)
                part = &engine::GameObject::Create("Part", &model_->GetTransform())->GetTransform();
            engine::GameObject* marble = engine::GameObject::Create("Marble", part);
            const int x = i % side, y = (i / side) % side, z = i / (side * side);
            marble->GetTransform().SetLocalPosition(glm::vec3(x, y, z) -
                                                    glm::vec3(static_cast<float>(side - 1) * 0.5f));
            marble->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
            auto* renderer = marble->AddComponent<engine::MeshRenderer>();
            renderer->SetSharedMaterial(palette_[static_cast<std::size_t>(i % 3)]);
            renderers_.push_back(renderer);
        }
        platform::DesktopOptions options;
        options.technique = technique;
        session_ = std::make_unique<platform::DesktopSession>(world_, options);
        Frame();
    }
    ~Scene() {
        session_.reset();
        SDL_Quit();
    }

    void Frame() {
        session_->Frame(kFrameSeconds);
        glFinish(); // what the frame costs the rasteriser too, not only what it costs to ask for it
    }
    void Redraw() {
        session_->Renderer().SetDirty();
        Frame();
    }
    void Turn(float degrees) { model_->GetTransform().SetLocalEulerAngles({10.0f, degrees, 0.0f}); }
    // Colouring as the game does it, with a finger held on the model: every frame one marble is
    // launched from the pool at a marble to colour, and (once the first ones arrived) one lands,
    // is hidden, and recolours its target; each goes back to the pool after the landing pause.
    void StartColouring() {
        flyer_ = engine::GameObject::CreateTemplate("Flying marble");
        flyer_->AddComponent<engine::MeshFilter>()->sharedMesh =
            std::make_shared<const engine::Mesh>(engine::Mesh{"Sphere", engine::MeshShape::Sphere, 0.5f});
        flyer_->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(palette_[2]);
        const float side = std::cbrt(static_cast<float>(renderers_.size()));
        for (int i = 0; i < kLaunchPoints; ++i) {
            engine::GameObject* point = engine::GameObject::Create("Launch point", &model_->GetTransform());
            point->GetTransform().SetLocalPosition({(static_cast<float>(i) - 1.5f) * side * 0.3f, -side, -side});
            launchPoints_.push_back(point);
        }
        world_.GetSystem<engine::InputSystem>().FingerDown(1, {360.0f, 640.0f});
    }
    void ColouringFrame() {
        Launch();
        while (!returns_.empty() && returns_.front().frame <= frame_) {
            ReturnToPool(returns_.front());
            returns_.pop_front();
        }
        ++frame_;
        Frame();
    }
    std::uint64_t Walks() const { return session_->Index().Generation(); }
    // Gives one marble another colour than the one it has.
    void Recolour(int i) {
        engine::MeshRenderer* renderer = renderers_[static_cast<std::size_t>(i) % renderers_.size()];
        renderer->SetSharedMaterial(renderer->SharedMaterial() == palette_[0] ? palette_[1] : palette_[0]);
    }
    platform::GlRenderer& Renderer() { return session_->Renderer(); }
    engine::World& World() { return world_; }

private:
    static engine::MaterialRef Material(glm::vec3 c) {
        return std::make_shared<const engine::Material>(engine::Material{"M", glm::vec4(c, 1.0f), 0.8f});
    }

    struct Landed {
        long frame = 0;
        engine::Handle<engine::GameObject> body;
        engine::Handle<engine::GameObject> launch;
    };

    void Launch() {
        engine::GameObject* point = launchPoints_[static_cast<std::size_t>(frame_ % kLaunchPoints)];
        engine::MeshRenderer* target = renderers_[static_cast<std::size_t>(frame_ * 7919) % renderers_.size()];
        engine::GameObject* body = engine::ObjectPool::Instance().Spawn(*flyer_, &point->GetTransform());
        body->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(palette_[2]);
        body->GetTransform().SetParent(&target->GetTransform(), true);
        body->GetTransform().SetLocalScale(glm::vec3(1.0f));
        const engine::Handle<engine::GameObject> flying(body), launch(point);
        const engine::Handle<engine::MeshRenderer> aim(target);
        engine::Tweens::To<glm::vec3>(
            [flying] { return flying ? flying->GetTransform().LocalPosition() : glm::vec3(0.0f); },
            [flying](glm::vec3 p) {
                if (flying) flying->GetTransform().SetLocalPosition(p);
            },
            glm::vec3(0.0f), kFlightSeconds)
            .OnComplete([this, flying, launch, aim] { Land(flying, launch, aim); })
            .Detach();
    }
    void Land(engine::Handle<engine::GameObject> flying, engine::Handle<engine::GameObject> launch,
              engine::Handle<engine::MeshRenderer> aim) {
        if (flying) flying->GetComponent<engine::MeshRenderer>()->SetVisible(false);
        if (engine::MeshRenderer* target = aim.Get())
            target->SetSharedMaterial(target->SharedMaterial() == palette_[0] ? palette_[1] : palette_[0]);
        returns_.push_back({frame_ + kLandingPauseFrames, flying, launch});
    }
    static void ReturnToPool(const Landed& landed) {
        engine::GameObject* body = landed.body.Get();
        if (body == nullptr) return;
        body->GetComponent<engine::MeshRenderer>()->SetVisible(true);
        if (engine::GameObject* point = landed.launch.Get()) body->GetTransform().SetParent(&point->GetTransform());
        body->GetTransform().SetLocalPosition(glm::vec3(0.0f));
        engine::ObjectPool::Instance().Return(body);
    }

    engine::World world_;
    engine::GameObject* flyer_ = nullptr;
    std::vector<engine::GameObject*> launchPoints_;
    std::deque<Landed> returns_;
    long frame_ = 0;
    engine::Camera* camera_ = nullptr;
    engine::GameObject* model_ = nullptr;
    std::vector<engine::MaterialRef> palette_;
    std::vector<engine::MeshRenderer*> renderers_;
    std::unique_ptr<platform::DesktopSession> session_;
};

MarbleTechnique TechniqueOf(const benchmark::State& state) {
    return state.range(1) == 0 ? MarbleTechnique::Quads : MarbleTechnique::Mesh;
}

// A full redraw of a still scene: args marbles, technique (0 quads, 1 mesh), one draw per marble (0/1).
void BM_Redraw(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), TechniqueOf(state));
    scene.Renderer().Marbles().SetOneDrawPerMarble(state.range(2) != 0);
    for (auto _ : state)
        scene.Redraw();
    state.counters["draw_calls"] = scene.Renderer().Marbles().DrawCalls();
}
BENCHMARK(BM_Redraw)
    ->ArgNames({"marbles", "mesh", "per_marble"})
    ->ArgsProduct({{1000, 10000, 50000}, {0, 1}, {0}})
    ->Args({1000, 0, 1})
    ->Args({10000, 0, 1})
    ->Args({1000, 1, 1})
    ->Args({10000, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The model turning every frame, as while the player drags it.
void BM_Rotating(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), TechniqueOf(state));
    float angle = 0.0f;
    for (auto _ : state) {
        scene.Turn(angle += 1.0f);
        scene.Frame();
    }
}
BENCHMARK(BM_Rotating)
    ->ArgNames({"marbles", "mesh"})
    ->ArgsProduct({{10000, 50000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A frame of the model turned to a given angle and drawn afresh: BM_Rotating sees only the first
// few dozen degrees of a turn, and what a frame costs depends on where the model faces (the
// order its marbles come in against the depth test).
void BM_TurnedTo(benchmark::State& state) {
    Scene scene(50000, MarbleTechnique::Quads);
    scene.Turn(static_cast<float>(state.range(0)));
    for (auto _ : state)
        scene.Redraw();
    state.counters["culled"] = static_cast<double>(scene.Renderer().Marbles().Culled());
}
BENCHMARK(BM_TurnedTo)
    ->ArgName("degrees")
    ->Arg(0)
    ->Arg(45)
    ->Arg(90)
    ->Arg(135)
    ->Arg(180)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A colouring frame with a finger down: a flight launched and one landing (its target
// recoloured) every frame, and the frame drawn. The time is the main thread's CPU time per
// frame; max_ms is the slowest frame, wall_ms the mean frame until the picture is finished,
// walks_per_frame how often the renderer walked the scene.
void BM_ColouringFrame(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), MarbleTechnique::Quads);
    scene.StartColouring();
    constexpr int kWarmUp = 90; // the pool fills and flights start landing
    for (int i = 0; i < kWarmUp; ++i)
        scene.ColouringFrame();
    const std::uint64_t walks = scene.Walks();
    double slowest = 0.0, wall = 0.0;
    long frames = 0;
    for (auto _ : state) {
        const double cpu = ThreadSeconds();
        const auto start = std::chrono::steady_clock::now();
        scene.ColouringFrame();
        const double spent = ThreadSeconds() - cpu;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        slowest = std::max(slowest, spent);
        ++frames;
        state.SetIterationTime(spent);
    }
    state.counters["max_ms"] = slowest * 1e3;
    state.counters["wall_ms"] = wall * 1e3 / static_cast<double>(std::max(frames, 1L));
    state.counters["walks_per_frame"] =
        static_cast<double>(scene.Walks() - walks) / static_cast<double>(std::max(frames, 1L));
}
BENCHMARK(BM_ColouringFrame)
    ->ArgName("marbles")
    ->Arg(1000)
    ->Arg(50000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(3.0);

// A frame where nothing changed (nothing is drawn), against one where one marble changes colour.
void BM_IdleFrame(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), MarbleTechnique::Quads);
    const long drawn = scene.Renderer().FramesDrawn();
    for (auto _ : state)
        scene.Frame();
    state.counters["frames_drawn"] = static_cast<double>(scene.Renderer().FramesDrawn() - drawn);
}
BENCHMARK(BM_IdleFrame)->ArgName("marbles")->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

void BM_OneMarbleChanged(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), MarbleTechnique::Quads);
    int i = 0;
    for (auto _ : state) {
        scene.Recolour(++i);
        scene.Frame();
    }
}
BENCHMARK(BM_OneMarbleChanged)
    ->ArgName("marbles")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// What a change of the world's shape costs (objects made or destroyed, a pooled model returned):
// the walk over every object and the regrouping of the marbles.
void BM_SceneWalk(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), MarbleTechnique::Quads);
    platform::SceneIndex index;
    platform::MarbleBatches batches;
    for (auto _ : state) {
        index.Invalidate();
        index.Refresh(scene.World());
        batches.Rebuild(index);
    }
}
BENCHMARK(BM_SceneWalk)->ArgName("marbles")->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// One second of game at 60 frames with nothing happening: how many frames get drawn.
void BM_IdleSecond(benchmark::State& state) {
    Scene scene(10000, MarbleTechnique::Quads);
    long drawn = 0;
    for (auto _ : state) {
        const long before = scene.Renderer().FramesDrawn();
        for (int f = 0; f < 60; ++f)
            scene.Frame();
        drawn = scene.Renderer().FramesDrawn() - before;
    }
    state.counters["drawn_per_second"] = static_cast<double>(drawn);
}
BENCHMARK(BM_IdleSecond)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // No display or sound card is needed; an explicit choice in the environment still wins.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
