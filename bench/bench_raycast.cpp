// Measures picking ray casts against marble spheres: the bare hierarchy, a plain loop, the build, the physics world.
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereBvh.h"
#include "engine/scene/World.h"

#include <benchmark/benchmark.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <vector>

namespace {

constexpr float kRadius = 0.5f;
constexpr float kInf = std::numeric_limits<float>::infinity();

// The surface of a voxel ball (one voxel thick, spacing 1): what a model's marbles look like.
std::vector<glm::vec3> VoxelShell(float outer) {
    // Rounding up makes the scanned cube enclose the ball: an outer radius of 8.92 scans -9 to 9
    // on each axis.
    const int reach = static_cast<int>(std::ceil(outer));
    std::vector<glm::vec3> centers;
    for (int x = -reach; x <= reach; ++x) {
        for (int y = -reach; y <= reach; ++y) {
            for (int z = -reach; z <= reach; ++z) {
                const float d = glm::length(glm::vec3(x, y, z));
                // The band is open at its inner edge and closed at its outer one. With outer 2, a
                // centre at distance 2 is kept and one at distance 1 is dropped.
                if (d <= outer && d > outer - 1.0f) {
                    centers.emplace_back(x, y, z);
                }
            }
        }
    }
    return centers;
}

// The smallest shell with at least `target` marbles, starting from the area estimate.
std::vector<glm::vec3> VoxelShellOf(int target) {
    // Solves 4 * pi * r^2 = target for r, counting about one marble per unit of area: 1000 marbles
    // give about 8.92.
    float outer = std::sqrt(static_cast<float>(target) / (4.0f * 3.14159265f));
    std::vector<glm::vec3> centers = VoxelShell(outer);
    // Each try rebuilds the whole shell, and the last one may overshoot the target. The benchmarks
    // therefore report centers.size() and not the requested number.
    while (centers.size() < static_cast<std::size_t>(target)) {
        outer += 0.05f;
        centers = VoxelShell(outer);
    }
    return centers;
}

// Rays from a camera-like distance towards points inside the model, as taps on it would be.
std::vector<engine::Ray> PickRays(float modelRadius) {
    // The fixed seed gives equal model radii equal rays, so the hierarchy and the plain loop are
    // timed on the same casts.
    std::mt19937 rng(1234);
    std::normal_distribution<float> gauss;
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::vector<engine::Ray> rays;
    for (int i = 0; i < 4096; ++i) {
        // Three normal samples, normalized, give a direction uniform over the sphere; origins then
        // lie three model radii from the centre, outside every marble.
        const glm::vec3 origin = glm::normalize(glm::vec3(gauss(rng), gauss(rng), gauss(rng))) * 3.0f * modelRadius;
        // Targets fill a cube of half side 0.7 radii whose corners lie about 1.21 radii out, so
        // some rays may miss; hit_rate shows how many hit.
        const glm::vec3 target = glm::vec3(unit(rng), unit(rng), unit(rng)) * modelRadius * 0.7f;
        rays.push_back({origin, target - origin});
    }
    return rays;
}

// The loop a model without a hierarchy would run: every marble, every cast.
std::optional<int> BruteForceCast(const std::vector<glm::vec3>& centers, const engine::Ray& ray) {
    // PickRays leaves directions unnormalized. With unit length the quadratic below has a leading
    // coefficient of 1, and t is a distance comparable between marbles.
    const glm::vec3 direction = glm::normalize(ray.direction);
    float best = kInf;
    std::optional<int> hit;
    for (std::size_t i = 0; i < centers.size(); ++i) {
        const glm::vec3 offset = ray.origin - centers[i];
        const float b = glm::dot(offset, direction);
        const float c = glm::dot(offset, offset) - kRadius * kRadius;
        // Roots of t^2 + 2bt + c = 0, with b half the usual coefficient. A ray aimed at a centre 3
        // away has b = -3, c = 8.75 and disc = 0.25, so it enters at 3 - 0.5 = 2.5.
        const float disc = b * b - c;
        if (disc < 0.0f) {
            continue;
        }
        // A c of zero or less means the origin is in or on the sphere, which counts as a hit at
        // distance 0. Otherwise this is the nearer root, negative when the sphere lies behind the
        // origin.
        const float t = c <= 0.0f ? 0.0f : -b - std::sqrt(disc);
        // The strict comparison keeps the lowest index when two marbles are equally near.
        if (t >= 0.0f && t < best) {
            best = t;
            hit = static_cast<int>(i);
        }
    }
    return hit;
}

float ModelRadius(const std::vector<glm::vec3>& centers) {
    float radius = 0.0f;
    for (const glm::vec3& c : centers) {
        radius = std::max(radius, glm::length(c));
    }
    // Adding the marble radius takes the bound from the farthest centre to the farthest surface;
    // an empty list gives just kRadius.
    return radius + kRadius;
}

void BM_RayCastBvh(benchmark::State& state) {
    const std::vector<glm::vec3> centers = VoxelShellOf(static_cast<int>(state.range(0)));
    engine::SphereBvh bvh;
    bvh.Build(centers, kRadius);
    const std::vector<engine::Ray> rays = PickRays(ModelRadius(centers));
    std::size_t next = 0;
    std::size_t hits = 0;
    for (auto _ : state) {
        // The infinite limit matches BruteForceCast, whose best distance also starts at kInf.
        const std::optional<engine::SphereHit> hit = bvh.RayCast(rays[next], kInf);
        benchmark::DoNotOptimize(hit);
        hits += hit ? 1 : 0;
        next = (next + 1) % rays.size();
    }
    state.counters["spheres"] = static_cast<double>(centers.size());
    state.counters["bytes_per_sphere"] = static_cast<double>(bvh.MemoryBytes()) / static_cast<double>(centers.size());
    state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

// Takes the same shell and rays as BM_RayCastBvh for an equal argument, so the two times can be
// compared row by row.
void BM_RayCastBruteForce(benchmark::State& state) {
    const std::vector<glm::vec3> centers = VoxelShellOf(static_cast<int>(state.range(0)));
    const std::vector<engine::Ray> rays = PickRays(ModelRadius(centers));
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(BruteForceCast(centers, rays[next]));
        next = (next + 1) % rays.size();
    }
    state.counters["spheres"] = static_cast<double>(centers.size());
}

void BM_Build(benchmark::State& state) {
    const std::vector<glm::vec3> centers = VoxelShellOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A new hierarchy each time keeps one build from reusing another's storage; its
        // destruction is timed too.
        engine::SphereBvh bvh;
        bvh.Build(centers, kRadius);
        benchmark::DoNotOptimize(bvh.Size());
    }
    state.counters["spheres"] = static_cast<double>(centers.size());
}

// What a tap on the model costs: Physics::Raycast through the world's collider groups (one per
// part, the marbles dealt to the parts in bands of height as models have them, under a turned
// and scaled model), with the groups' hierarchies built before the first timed cast.
void BM_RayCastPhysicsWorld(benchmark::State& state) {
    constexpr int kMarbleLayer = 3;
    std::vector<glm::vec3> centers = VoxelShellOf(static_cast<int>(state.range(0)));
    // Sorting by height makes each run of perPart consecutive marbles one horizontal band.
    std::sort(centers.begin(), centers.end(), [](glm::vec3 a, glm::vec3 b) { return a.y < b.y; });
    // Division rounded up, so there are never more parts than asked for: 1003 marbles in 5 parts
    // give 201 each and 199 in the last.
    const std::size_t perPart =
        (centers.size() + static_cast<std::size_t>(state.range(1)) - 1) / static_cast<std::size_t>(state.range(1));
    engine::World world;
    engine::GameObject* model = engine::GameObject::Create("Model");
    model->GetTransform().SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
    model->GetTransform().SetLocalScale(glm::vec3(0.25f));
    engine::Transform* part = nullptr;
    for (std::size_t i = 0; i < centers.size(); ++i) {
        // Index 0 always satisfies this, so part is set before the first marble needs a parent.
        if (i % perPart == 0) part = &engine::GameObject::Create("Part", &model->GetTransform())->GetTransform();
        engine::GameObject* marble = engine::GameObject::Create("Marble", part);
        marble->SetLayer(kMarbleLayer);
        marble->GetTransform().SetLocalPosition(centers[i]);
        marble->AddComponent<engine::Collider>()->radius = kRadius;
    }
    // Rays in the model's own frame, taken to the world.
    const glm::mat4 toWorld = model->GetTransform().LocalToWorldMatrix();
    std::vector<engine::Ray> rays = PickRays(ModelRadius(centers));
    // A w of 1 applies the model's translation to the origin, while a w of 0 leaves it out of the
    // direction; turn and scale apply to both.
    for (engine::Ray& ray : rays)
        ray = {glm::vec3(toWorld * glm::vec4(ray.origin, 1.0f)), glm::vec3(toWorld * glm::vec4(ray.direction, 0.0f))};
    engine::RaycastHit hit;
    // This untimed cast triggers the building of the hierarchies; without it the first iteration
    // would be charged for them.
    engine::Physics::Raycast(rays[0], kInf, 1 << kMarbleLayer, hit);
    std::size_t next = 0, hits = 0;
    for (auto _ : state) {
        const bool found = engine::Physics::Raycast(rays[next], kInf, 1 << kMarbleLayer, hit);
        benchmark::DoNotOptimize(hit);
        hits += found ? 1 : 0;
        next = (next + 1) % rays.size();
    }
    state.counters["spheres"] = static_cast<double>(centers.size());
    state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

} // namespace

// Arguments arrive as range(0) marbles and range(1) parts. The last two rows differ only in parts,
// which isolates the cost of more collider groups.
BENCHMARK(BM_RayCastPhysicsWorld)
    ->ArgNames({"marbles", "parts"})
    ->Args({1000, 5})
    ->Args({10000, 9})
    ->Args({50000, 10})
    ->Args({200000, 12})
    ->Args({200000, 100});
BENCHMARK(BM_RayCastBvh)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_RayCastBruteForce)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_Build)->Arg(20000)->Unit(benchmark::kMillisecond);
