// Measures picking ray casts against marble spheres: the hierarchy against a plain loop, and its build.
#include "engine/physics/SphereBvh.h"

#include <benchmark/benchmark.h>

#include <glm/geometric.hpp>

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
    const int reach = static_cast<int>(std::ceil(outer));
    std::vector<glm::vec3> centers;
    for (int x = -reach; x <= reach; ++x) {
        for (int y = -reach; y <= reach; ++y) {
            for (int z = -reach; z <= reach; ++z) {
                const float d = glm::length(glm::vec3(x, y, z));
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
    float outer = std::sqrt(static_cast<float>(target) / (4.0f * 3.14159265f));
    std::vector<glm::vec3> centers = VoxelShell(outer);
    while (centers.size() < static_cast<std::size_t>(target)) {
        outer += 0.05f;
        centers = VoxelShell(outer);
    }
    return centers;
}

// Rays from a camera-like distance towards points inside the model, as taps on it would be.
std::vector<engine::Ray> PickRays(float modelRadius) {
    std::mt19937 rng(1234);
    std::normal_distribution<float> gauss;
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::vector<engine::Ray> rays;
    for (int i = 0; i < 4096; ++i) {
        const glm::vec3 origin = glm::normalize(glm::vec3(gauss(rng), gauss(rng), gauss(rng))) * 3.0f * modelRadius;
        const glm::vec3 target = glm::vec3(unit(rng), unit(rng), unit(rng)) * modelRadius * 0.7f;
        rays.push_back({origin, target - origin});
    }
    return rays;
}

// The loop a model without a hierarchy would run: every marble, every cast.
std::optional<int> BruteForceCast(const std::vector<glm::vec3>& centers, const engine::Ray& ray) {
    const glm::vec3 direction = glm::normalize(ray.direction);
    float best = kInf;
    std::optional<int> hit;
    for (std::size_t i = 0; i < centers.size(); ++i) {
        const glm::vec3 offset = ray.origin - centers[i];
        const float b = glm::dot(offset, direction);
        const float c = glm::dot(offset, offset) - kRadius * kRadius;
        const float disc = b * b - c;
        if (disc < 0.0f) {
            continue;
        }
        const float t = c <= 0.0f ? 0.0f : -b - std::sqrt(disc);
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
        const std::optional<engine::SphereHit> hit = bvh.RayCast(rays[next], kInf);
        benchmark::DoNotOptimize(hit);
        hits += hit ? 1 : 0;
        next = (next + 1) % rays.size();
    }
    state.counters["spheres"] = static_cast<double>(centers.size());
    state.counters["bytes_per_sphere"] = static_cast<double>(bvh.MemoryBytes()) / static_cast<double>(centers.size());
    state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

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
        engine::SphereBvh bvh;
        bvh.Build(centers, kRadius);
        benchmark::DoNotOptimize(bvh.Size());
    }
    state.counters["spheres"] = static_cast<double>(centers.size());
}

} // namespace

BENCHMARK(BM_RayCastBvh)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_RayCastBruteForce)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_Build)->Arg(20000)->Unit(benchmark::kMillisecond);
