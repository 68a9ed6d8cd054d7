// Bounding-volume hierarchy over a model's marble spheres: binned-SAH build, stack-based queries.
#include "engine/physics/SphereBvh.h"

#include "engine/core/Log.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

namespace {

// Small leaves: a sphere test costs about as much as a box test, so a deeper tree pays off.
constexpr std::uint32_t kLeafSize = 4;
constexpr int kBins = 16;
// Past this depth the build splits at the median, which halves every range: with at most 2^31
// spheres no path gets deeper than 32 + 29 levels, so a fixed query stack always suffices.
constexpr int kSahDepth = 32;
constexpr std::size_t kStackSize = 128;
// Slab distances carry a few ulps of error; widening the exit keeps grazing rays from slipping
// between a box and the sphere it bounds.
constexpr float kExitSlack = 1.0f + 4.0f * std::numeric_limits<float>::epsilon();
constexpr float kMiss = -1.0f;

struct Bounds {
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};

    void Grow(glm::vec3 low, glm::vec3 high) {
        min = glm::min(min, low);
        max = glm::max(max, high);
    }
    void Grow(const Bounds& other) { Grow(other.min, other.max); }
    // A box a hair larger than its spheres: a ray running exactly along a face (a grazing ray
    // parallel to an axis) would otherwise leave that slab at distance 0 and miss the box.
    Bounds Padded() const {
        const float pad = 1e-6f * std::max({1.0f, glm::abs(min).x, glm::abs(min).y, glm::abs(min).z, glm::abs(max).x,
                                            glm::abs(max).y, glm::abs(max).z});
        return {min - pad, max + pad};
    }
    float HalfArea() const {
        const glm::vec3 e = max - min;
        return e.x * e.y + e.y * e.z + e.z * e.x;
    }
};

// A sphere with its index while the build reorders them; split into flat arrays afterwards.
struct Item {
    glm::vec3 center;
    float radius;
    std::int32_t index;
};

struct Bin {
    Bounds bounds;
    std::uint32_t count = 0;
};

// A split between bins of one axis: items whose bin is below `bin` go left.
struct Split {
    int axis = -1;
    int bin = 0;
    float origin = 0;
    float scale = 0;
    float cost = std::numeric_limits<float>::max();
};

struct PreparedRay {
    glm::vec3 origin;
    glm::vec3 direction;
    glm::vec3 inverse;
};

struct Candidate {
    float distance;
    int index = -1;

    // Lower index wins a tie; the first candidate only has to be within the cutoff.
    bool LosesTo(float d, int i) const { return d < distance || (d == distance && (index < 0 || i < index)); }
};

bool IsFinite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool IsFinite(const glm::mat4& m) {
    for (int c = 0; c < 4; ++c) {
        if (!IsFinite(glm::vec3(m[c])) || !std::isfinite(m[c].w)) {
            return false;
        }
    }
    return true;
}

int BinOf(float value, float origin, float scale) {
    return std::min(kBins - 1, static_cast<int>((value - origin) * scale));
}

Bounds CentroidBounds(std::span<const Item> items) {
    Bounds b;
    for (const Item& item : items) {
        b.Grow(item.center, item.center);
    }
    return b;
}

using AxisBins = std::array<Bin, kBins>;

// Sweeps one axis's bins for the cheapest plane that leaves spheres on both sides.
void FindAxisSplit(const AxisBins& bins, std::size_t total, int axis, float origin, float scale, Split& best) {
    std::array<float, kBins> rightCost{};
    Bounds right;
    std::uint32_t rightCount = 0;
    for (int i = kBins - 1; i > 0; --i) {
        right.Grow(bins[i].bounds);
        rightCount += bins[i].count;
        rightCost[i] = rightCount == 0 ? 0.0f : static_cast<float>(rightCount) * right.HalfArea();
    }
    Bounds left;
    std::uint32_t leftCount = 0;
    for (int i = 1; i < kBins; ++i) {
        left.Grow(bins[i - 1].bounds);
        leftCount += bins[i - 1].count;
        const bool bothSides = leftCount > 0 && leftCount < total;
        const float cost = static_cast<float>(leftCount) * left.HalfArea() + rightCost[i];
        if (bothSides && cost < best.cost) {
            best = Split{axis, i, origin, scale, cost};
        }
    }
}

Split FindSahSplit(std::span<const Item> items) {
    const Bounds centroids = CentroidBounds(items);
    const glm::vec3 extent = centroids.max - centroids.min;
    glm::vec3 scale(0.0f);
    for (int axis = 0; axis < 3; ++axis) {
        scale[axis] = extent[axis] > 0.0f ? static_cast<float>(kBins) / extent[axis] : 0.0f;
    }
    // All three axes in one pass: neighbouring marbles land in the same bin, and three
    // independent bin updates per sphere hide the wait on the previous one.
    std::array<AxisBins, 3> bins{};
    for (const Item& item : items) {
        const glm::vec3 low = item.center - item.radius;
        const glm::vec3 high = item.center + item.radius;
        for (int axis = 0; axis < 3; ++axis) {
            Bin& bin = bins[axis][BinOf(item.center[axis], centroids.min[axis], scale[axis])];
            bin.bounds.Grow(low, high);
            ++bin.count;
        }
    }
    Split best;
    for (int axis = 0; axis < 3; ++axis) {
        if (extent[axis] > 0.0f) {
            FindAxisSplit(bins[axis], items.size(), axis, centroids.min[axis], scale[axis], best);
        }
    }
    return best;
}

std::size_t PartitionAt(std::span<Item> items, const Split& split) {
    const auto middle = std::partition(items.begin(), items.end(), [&split](const Item& item) {
        return BinOf(item.center[split.axis], split.origin, split.scale) < split.bin;
    });
    return static_cast<std::size_t>(middle - items.begin());
}

// Halves the range along the widest centroid axis; the index breaks ties so the order is total.
std::size_t PartitionByMedian(std::span<Item> items) {
    const Bounds centroids = CentroidBounds(items);
    const glm::vec3 extent = centroids.max - centroids.min;
    const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
    const std::size_t half = items.size() / 2;
    std::nth_element(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(half), items.end(),
                     [axis](const Item& a, const Item& b) {
                         return a.center[axis] < b.center[axis] ||
                                (a.center[axis] == b.center[axis] && a.index < b.index);
                     });
    return half;
}

std::size_t PartitionItems(std::span<Item> items, int depth) {
    if (depth < kSahDepth) {
        const Split split = FindSahSplit(items);
        if (split.axis >= 0) {
            const std::size_t middle = PartitionAt(items, split);
            if (middle > 0 && middle < items.size()) {
                return middle;
            }
        }
    }
    return PartitionByMedian(items);
}

// Lays the tree out depth first with both children of a node side by side. The node type is a
// parameter only because it is private to the class.
template <typename NodeT>
void BuildNodes(std::span<Item> items, std::vector<NodeT>& nodes) {
    struct Pending {
        std::uint32_t node;
        std::uint32_t first;
        std::uint32_t count;
        int depth;
    };
    nodes.clear();
    if (items.empty()) {
        return;
    }
    nodes.push_back({});
    std::vector<Pending> pending{{0, 0, static_cast<std::uint32_t>(items.size()), 0}};
    while (!pending.empty()) {
        const Pending range = pending.back();
        pending.pop_back();
        const std::span<Item> slice = items.subspan(range.first, range.count);
        Bounds bounds;
        for (const Item& item : slice) {
            bounds.Grow(item.center - item.radius, item.center + item.radius);
        }
        const Bounds padded = bounds.Padded();
        nodes[range.node] = NodeT{padded.min, range.first, padded.max, range.count};
        if (range.count <= kLeafSize) {
            continue;
        }
        const auto leftCount = static_cast<std::uint32_t>(PartitionItems(slice, range.depth));
        const auto left = static_cast<std::uint32_t>(nodes.size());
        nodes.resize(nodes.size() + 2);
        nodes[range.node].first = left;
        nodes[range.node].count = 0;
        pending.push_back({left + 1, range.first + leftCount, range.count - leftCount, range.depth + 1});
        pending.push_back({left, range.first, leftCount, range.depth + 1});
    }
    nodes.shrink_to_fit();
}

std::optional<PreparedRay> Prepare(const Ray& ray) {
    const float length = glm::length(ray.direction);
    if (!(length > 0.0f) || !std::isfinite(length) || !IsFinite(ray.origin)) {
        return std::nullopt;
    }
    PreparedRay prepared{ray.origin, ray.direction / length, {}};
    for (int axis = 0; axis < 3; ++axis) {
        // A huge finite reciprocal instead of infinity: 0 * inf would turn a slab test into NaN.
        const float d = prepared.direction[axis];
        prepared.inverse[axis] = std::abs(d) > 1e-30f ? 1.0f / d : std::copysign(1e30f, d);
    }
    return prepared;
}

// Entry distance into the box, or kMiss when the ray misses it or only enters beyond `limit`.
// Forced inline: GCC keeps it out of line otherwise, which costs a sixth of a cast.
template <typename NodeT>
[[gnu::always_inline]] inline float EnterBox(const PreparedRay& ray, const NodeT& node, float limit) {
    const glm::vec3 t0 = (node.boundsMin - ray.origin) * ray.inverse;
    const glm::vec3 t1 = (node.boundsMax - ray.origin) * ray.inverse;
    const glm::vec3 near = glm::min(t0, t1);
    const glm::vec3 far = glm::max(t0, t1);
    const float enter = std::max(std::max(near.x, near.y), std::max(near.z, 0.0f));
    const float exit = std::min(std::min(far.x, far.y), far.z) * kExitSlack;
    return enter <= exit && enter <= limit ? enter : kMiss;
}

// Distance to where the ray enters the sphere, 0 from inside, kMiss when it passes by. The root
// is taken as c / (-b + sqrt(disc)) and the discriminant from the closest-approach vector, which
// keeps far and small marbles accurate in single precision.
template <typename SphereT>
[[gnu::always_inline]] inline float HitSphere(const PreparedRay& ray, const SphereT& sphere) {
    const glm::vec3 offset = ray.origin - sphere.center;
    const float radius2 = sphere.radius * sphere.radius;
    const float c = glm::dot(offset, offset) - radius2;
    if (c <= 0.0f) {
        return 0.0f;
    }
    const float b = glm::dot(offset, ray.direction);
    if (b >= 0.0f) {
        return kMiss;
    }
    const glm::vec3 closest = offset - b * ray.direction;
    const float disc = radius2 - glm::dot(closest, closest);
    if (disc < 0.0f) {
        return kMiss;
    }
    return c / (-b + std::sqrt(disc));
}

template <typename NodeT>
bool TouchesBox(glm::vec3 center, float radius, const NodeT& node) {
    const glm::vec3 gap = center - glm::clamp(center, node.boundsMin, node.boundsMax);
    return glm::dot(gap, gap) <= radius * radius;
}

} // namespace

void SphereBvh::Build(std::span<const glm::vec3> centers, std::span<const float> radii) {
    if (centers.size() != radii.size()) {
        Log::Error("SphereBvh: {} centres but {} radii; building an empty set", centers.size(), radii.size());
        centers = {};
        radii = {};
    }
    if (centers.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        Log::Error("SphereBvh: {} spheres are more than an int can index; building an empty set", centers.size());
        centers = {};
        radii = {};
    }
    enabled_.assign(centers.size(), 1);
    std::vector<Item> items;
    items.reserve(centers.size());
    for (std::size_t i = 0; i < centers.size(); ++i) {
        if (IsFinite(centers[i]) && std::isfinite(radii[i]) && radii[i] >= 0.0f) {
            items.push_back({centers[i], radii[i], static_cast<std::int32_t>(i)});
        }
    }
    if (items.size() < centers.size()) {
        Log::Warn("SphereBvh: left out {} of {} spheres with a non-finite centre or a negative radius",
                  centers.size() - items.size(), centers.size());
    }
    BuildNodes(std::span<Item>(items), nodes_);
    spheres_ = std::vector<Sphere>(items.size());
    indices_ = std::vector<std::int32_t>(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        spheres_[i] = {items[i].center, items[i].radius};
        indices_[i] = items[i].index;
    }
}

void SphereBvh::Build(std::span<const glm::vec3> centers, float radius) {
    const std::vector<float> radii(centers.size(), radius);
    Build(centers, radii);
}

void SphereBvh::SetEnabled(int index, bool enabled) {
    if (index < 0 || static_cast<std::size_t>(index) >= enabled_.size()) {
        Log::Warn("SphereBvh: no sphere {} to {} (have {})", index, enabled ? "enable" : "disable", enabled_.size());
        return;
    }
    enabled_[static_cast<std::size_t>(index)] = enabled ? 1 : 0;
}

bool SphereBvh::IsEnabled(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < enabled_.size() &&
           enabled_[static_cast<std::size_t>(index)] != 0;
}

std::optional<SphereHit> SphereBvh::RayCast(const Ray& localRay, float maxDistance) const {
    const std::optional<PreparedRay> ray = Prepare(localRay);
    if (nodes_.empty() || !(maxDistance >= 0.0f) || !ray) {
        return std::nullopt;
    }
    struct Entry {
        std::uint32_t node;
        float enter;
    };
    // Depth-first, straight into the nearer child and the farther one kept for later, so the best
    // distance shrinks early and prunes what was kept.
    std::array<Entry, kStackSize> stack;
    std::size_t size = 0;
    Candidate best{maxDistance};
    std::uint32_t current = 0;
    bool visit = EnterBox(*ray, nodes_[0], maxDistance) != kMiss;
    while (visit || size > 0) {
        if (!visit) {
            const Entry entry = stack[--size];
            if (entry.enter > best.distance) {
                continue;
            }
            current = entry.node;
        }
        const Node& node = nodes_[current];
        if (node.count > 0) {
            for (std::uint32_t i = node.first; i < node.first + node.count; ++i) {
                const float d = HitSphere(*ray, spheres_[i]);
                const int index = indices_[i];
                if (d != kMiss && best.LosesTo(d, index) && enabled_[static_cast<std::size_t>(index)] != 0) {
                    best = {d, index};
                }
            }
            visit = false;
            continue;
        }
        const float enterLeft = EnterBox(*ray, nodes_[node.first], best.distance);
        const float enterRight = EnterBox(*ray, nodes_[node.first + 1], best.distance);
        const bool leftFirst = enterRight == kMiss || (enterLeft != kMiss && enterLeft <= enterRight);
        const Entry near = leftFirst ? Entry{node.first, enterLeft} : Entry{node.first + 1, enterRight};
        const Entry far = leftFirst ? Entry{node.first + 1, enterRight} : Entry{node.first, enterLeft};
        if (far.enter != kMiss) {
            stack[size++] = far;
        }
        visit = near.enter != kMiss;
        current = near.node;
    }
    if (best.index < 0) {
        return std::nullopt;
    }
    return SphereHit{best.index, best.distance, ray->origin + ray->direction * best.distance};
}

std::optional<SphereHit> SphereBvh::RayCastWorld(const Ray& worldRay, float maxDistance,
                                                 const glm::mat4& localToWorld) const {
    return RayCastFromWorld(worldRay, maxDistance, glm::inverse(localToWorld));
}

std::optional<SphereHit> SphereBvh::RayCastFromWorld(const Ray& worldRay, float maxDistance,
                                                     const glm::mat4& worldToLocal) const {
    const float length = glm::length(worldRay.direction);
    if (!IsFinite(worldToLocal) || !(length > 0.0f) || !std::isfinite(length)) {
        return std::nullopt;
    }
    const glm::vec3 direction = worldRay.direction / length;
    const Ray localRay{glm::vec3(worldToLocal * glm::vec4(worldRay.origin, 1.0f)),
                       glm::vec3(worldToLocal * glm::vec4(direction, 0.0f))};
    // Points along a line map affinely, so one factor converts distances both ways.
    const float localPerWorld = glm::length(localRay.direction);
    if (!(localPerWorld > 0.0f) || !std::isfinite(localPerWorld)) {
        return std::nullopt;
    }
    std::optional<SphereHit> hit = RayCast(localRay, maxDistance * localPerWorld);
    if (hit) {
        hit->distance /= localPerWorld;
        hit->point = worldRay.origin + direction * hit->distance;
    }
    return hit;
}

void SphereBvh::Overlap(glm::vec3 center, float radius, std::vector<int>& out) const {
    out.clear();
    if (nodes_.empty() || !(radius >= 0.0f) || !IsFinite(center)) {
        return;
    }
    std::array<std::uint32_t, kStackSize> stack;
    std::size_t size = 0;
    stack[size++] = 0;
    while (size > 0) {
        const Node& node = nodes_[stack[--size]];
        if (!TouchesBox(center, radius, node)) {
            continue;
        }
        if (node.count == 0) {
            stack[size++] = node.first;
            stack[size++] = node.first + 1;
            continue;
        }
        for (std::uint32_t i = node.first; i < node.first + node.count; ++i) {
            const glm::vec3 gap = spheres_[i].center - center;
            const float reach = spheres_[i].radius + radius;
            const int index = indices_[i];
            if (glm::dot(gap, gap) <= reach * reach && enabled_[static_cast<std::size_t>(index)] != 0) {
                out.push_back(index);
            }
        }
    }
    std::sort(out.begin(), out.end());
}

std::size_t SphereBvh::Size() const { return enabled_.size(); }

std::size_t SphereBvh::MemoryBytes() const {
    return nodes_.capacity() * sizeof(Node) + spheres_.capacity() * sizeof(Sphere) +
           indices_.capacity() * sizeof(std::int32_t) + enabled_.capacity() * sizeof(std::uint8_t);
}

} // namespace engine
