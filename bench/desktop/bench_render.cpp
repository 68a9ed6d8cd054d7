// Frame costs of the desktop renderer on the offscreen driver: instancing, techniques, idle and changing frames.
#include "platform/desktop/DesktopSession.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using platform::MarbleTechnique;

constexpr int kMarblesPerPart = 1000;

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
        session_->Frame(1.0 / 60.0);
        glFinish(); // what the frame costs the rasteriser too, not only what it costs to ask for it
    }
    void Redraw() {
        session_->Renderer().SetDirty();
        Frame();
    }
    void Turn(float degrees) { model_->GetTransform().SetLocalEulerAngles({10.0f, degrees, 0.0f}); }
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

    engine::World world_;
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
    ->ArgsProduct({{10000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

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
