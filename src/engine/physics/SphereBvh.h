// Bounding-volume hierarchy over a model's marble spheres: nearest-hit ray casts and overlap queries.
#pragma once

#include "engine/physics/Ray.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

struct SphereHit {
    int index = -1;     // the sphere's position in the list given to Build
    float distance = 0; // along the normalised ray direction, in the units of the cast
    glm::vec3 point{0}; // where the ray enters the sphere (the ray origin when it starts inside)
};

// The spheres live in one local space (a model's), so a model that moves or rotates keeps its
// hierarchy: casts bring the ray into local space instead of re-indexing the marbles.
//
// Contracts:
// - Indices are positions in the lists given to Build. Spheres with a non-finite centre or radius
//   or a negative radius are logged and never reported; the indices of the others stay the same.
// - A ray that starts inside (or on) a sphere hits it at distance 0, with the ray origin as the
//   point: picking from inside a marble still picks that marble.
// - Equal distances are decided by the lower index, so results do not depend on the tree's shape.
// - A hit exactly at maxDistance counts; a ray with a zero or non-finite direction hits nothing.
// - Queries are const and touch no shared state: any number of threads may cast at once, as long
//   as nobody calls Build or SetEnabled meanwhile.
class SphereBvh {
public:
    // Replaces whatever was built before. Mismatched list lengths are logged and build an empty set.
    void Build(std::span<const glm::vec3> centers, std::span<const float> radii);
    void Build(std::span<const glm::vec3> centers, float radius);

    // Disabled spheres are skipped by casts and overlaps (a collider switched off); no rebuild.
    // Every sphere starts enabled; an index out of range is logged and ignored.
    void SetEnabled(int index, bool enabled);
    bool IsEnabled(int index) const;

    // Nearest enabled sphere along a local-space ray within maxDistance (local units).
    std::optional<SphereHit> RayCast(const Ray& localRay, float maxDistance) const;

    // The same for a world-space ray against the spheres placed by localToWorld; maxDistance,
    // distance and point are in world units. Exact for rotation, translation and any uniform
    // scale. Under non-uniform scale the marbles are stretched into ellipsoids and the hit is
    // exact against those ellipsoids, which is only approximately what a sphere collider of the
    // stretched model would report. A singular matrix hits nothing.
    std::optional<SphereHit> RayCastWorld(const Ray& worldRay, float maxDistance, const glm::mat4& localToWorld) const;
    // The same given the inverse placement, for callers that cast many rays into one placement.
    std::optional<SphereHit> RayCastFromWorld(const Ray& worldRay, float maxDistance,
                                              const glm::mat4& worldToLocal) const;

    // Clears out, then fills it with every enabled sphere that overlaps the given local-space
    // sphere, in ascending index order. Touching counts as overlapping, so marbles on a grid
    // whose spacing equals the sum of their radii see their direct neighbours. A query with a
    // marble's own sphere finds that marble too.
    void Overlap(glm::vec3 center, float radius, std::vector<int>& out) const;

    // The number of spheres given to the last Build (the index range), usable or not.
    std::size_t Size() const;
    // Heap memory held by the hierarchy, for budgets and benchmarks: about 42 bytes a sphere.
    std::size_t MemoryBytes() const;

private:
    // 32 bytes, two to a cache line. A leaf (count > 0) holds spheres [first, first + count) of
    // the tree-ordered arrays; an inner node's children are nodes first and first + 1.
    struct Node {
        glm::vec3 boundsMin;
        std::uint32_t first;
        glm::vec3 boundsMax;
        std::uint32_t count;
    };
    struct Sphere {
        glm::vec3 center;
        float radius;
    };

    std::vector<Node> nodes_;
    std::vector<Sphere> spheres_;       // tree order, so a leaf reads one contiguous run
    std::vector<std::int32_t> indices_; // tree order -> index given to Build
    std::vector<std::uint8_t> enabled_; // by index given to Build
};

} // namespace engine
