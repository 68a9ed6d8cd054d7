// Measures the world's ray casts and trigger step on 20,000 marble colliders in 10 turned parts.
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"

#include <benchmark/benchmark.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

using engine::Collider;
using engine::GameObject;

constexpr int kParts = 10;
constexpr int kSide = 26; // a cube whose surface has room for a part's marbles
constexpr int kMarbles = 2000;
constexpr int kLayerMask = 1 << 3;
constexpr float kMaxDistance = 100.0f;

// One part: the first kMarbles sites of a cube's surface, marbles one unit apart.
void FillPart(GameObject& part) {
    int made = 0;
    for (int x = 0; x < kSide && made < kMarbles; ++x)
        for (int y = 0; y < kSide && made < kMarbles; ++y)
            for (int z = 0; z < kSide && made < kMarbles; ++z) {
                const bool surface = x == 0 || y == 0 || z == 0 || x == kSide - 1 || y == kSide - 1 || z == kSide - 1;
                if (!surface) continue;
                GameObject* marble = GameObject::Create("marble", &part.GetTransform());
                marble->SetLayer(3);
                marble->GetTransform().SetLocalPosition(glm::vec3(x, y, z) - glm::vec3(kSide / 2.0f));
                marble->AddComponent<Collider>();
                ++made;
            }
}

// A model of kParts parts spread around the origin, each turned its own way and scaled down,
// as a model's parts sit under its root.
struct MarbleScene {
    engine::World world;
    GameObject* model = nullptr;
    std::vector<engine::Ray> rays;

    MarbleScene() {
        model = GameObject::Create("model");
        for (int i = 0; i < kParts; ++i) {
            GameObject* part = GameObject::Create("part", &model->GetTransform());
            const float angle = static_cast<float>(i) * 36.0f;
            part->GetTransform().SetLocalPosition(
                glm::vec3(std::cos(glm::radians(angle)), 0.3f * i - 1.5f, std::sin(glm::radians(angle))) * 6.0f);
            part->GetTransform().SetLocalEulerAngles({angle, 2 * angle, 0});
            part->GetTransform().SetLocalScale(glm::vec3(0.2f));
            FillPart(*part);
        }
        std::mt19937 rng(99);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        for (int i = 0; i < 1024; ++i) {
            const glm::vec3 origin(unit(rng) * 3, unit(rng) * 3, -30);
            rays.push_back({origin, glm::vec3(unit(rng) * 8, unit(rng) * 4, 0) - origin});
        }
        world.Step(1.0 / 60.0); // the index is built here, outside the timings
    }
};

MarbleScene& Scene() {
    static MarbleScene scene;
    return scene;
}

void BM_PhysicsRaycast(benchmark::State& state) {
    MarbleScene& scene = Scene();
    std::size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        engine::RaycastHit hit;
        hits += engine::Physics::Raycast(scene.rays[i++ % scene.rays.size()], kMaxDistance, kLayerMask, hit) ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit%"] = 100.0 * hits / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsRaycast);

struct WorldSphere {
    glm::vec3 center;
    float radius;
};

WorldSphere SphereOf(const Collider& c) {
    const engine::Transform& t = c.GetTransform();
    const glm::vec3 scale = t.LossyScale();
    return {t.Position(), c.LocalRadius() * std::max({scale.x, scale.y, scale.z})};
}

// Index of the nearest sphere hit within kMaxDistance, or -1.
template <class SphereAt>
int NearestHit(const engine::Ray& ray, std::size_t count, SphereAt&& sphereAt) {
    const glm::vec3 direction = glm::normalize(ray.direction);
    float best = kMaxDistance;
    int nearest = -1;
    for (std::size_t k = 0; k < count; ++k) {
        const WorldSphere s = sphereAt(k);
        const glm::vec3 offset = ray.origin - s.center;
        const float b = glm::dot(offset, direction);
        const float disc = b * b - (glm::dot(offset, offset) - s.radius * s.radius);
        if (disc < 0) continue;
        const float d = -b - std::sqrt(disc);
        if (d >= 0 && d < best) {
            best = d;
            nearest = static_cast<int>(k);
        }
    }
    return nearest;
}

// What a world without an index would do: every collider's world sphere, every cast.
void BM_BruteForceRaycast(benchmark::State& state) {
    MarbleScene& scene = Scene();
    std::vector<Collider*> colliders;
    scene.model->GetComponentsInChildren(colliders);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(NearestHit(scene.rays[i++ % scene.rays.size()], colliders.size(),
                                            [&](std::size_t k) { return SphereOf(*colliders[k]); }));
    }
}
BENCHMARK(BM_BruteForceRaycast);

// The loop's best case: world spheres gathered once, as if the model never moved.
void BM_BruteForceCachedSpheres(benchmark::State& state) {
    MarbleScene& scene = Scene();
    std::vector<Collider*> colliders;
    scene.model->GetComponentsInChildren(colliders);
    std::vector<WorldSphere> spheres;
    for (const Collider* c : colliders)
        spheres.push_back(SphereOf(*c));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            NearestHit(scene.rays[i++ % scene.rays.size()], spheres.size(), [&](std::size_t k) { return spheres[k]; }));
    }
}
BENCHMARK(BM_BruteForceCachedSpheres);

// Ten landed flying marbles resting inside marbles of different parts, their contacts lasting.
void BM_TriggerStep(benchmark::State& state) {
    MarbleScene& scene = Scene();
    std::vector<GameObject*> flyers;
    for (int i = 0; i < 10; ++i) {
        engine::Transform* part = scene.model->GetTransform().GetChild(i);
        GameObject* flyer = GameObject::Create("flyer", part->GetChild(500 + 37 * i));
        flyer->AddComponent<Collider>()->isTrigger = true;
        flyers.push_back(flyer);
    }
    auto& physics = scene.world.GetSystem<engine::PhysicsWorld>();
    physics.Step(engine::FramePhase::BeforeUpdate);
    for (auto _ : state)
        physics.Step(engine::FramePhase::BeforeUpdate);
    for (GameObject* flyer : flyers)
        GameObject::DestroyImmediate(flyer);
}
BENCHMARK(BM_TriggerStep);

// A part put away and shown again: its 2,000 colliders leave, come back and are re-indexed.
void BM_PartReactivatedThenCast(benchmark::State& state) {
    MarbleScene& scene = Scene();
    GameObject& part = scene.model->GetTransform().GetChild(0)->GetGameObject();
    for (auto _ : state) {
        part.SetActive(false);
        part.SetActive(true);
        engine::RaycastHit hit;
        benchmark::DoNotOptimize(engine::Physics::Raycast(scene.rays[0], kMaxDistance, kLayerMask, hit));
    }
}
BENCHMARK(BM_PartReactivatedThenCast)->Unit(benchmark::kMicrosecond);

} // namespace
