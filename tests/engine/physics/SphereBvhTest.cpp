// Checks the marble-sphere hierarchy against brute-force loops over seeded random sphere sets.
#include "engine/physics/SphereBvh.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <vector>

namespace {

using engine::Ray;
using engine::SphereBvh;
using engine::SphereHit;

// As a cutoff this means no limit; as a coordinate, radius or direction it stands for unusable
// input.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Two parallel arrays. A sphere's position in them is the index that the hierarchy must report, so
// the order matters.
struct SphereSet {
    std::vector<glm::vec3> centers;
    std::vector<float> radii;
};

// Kept in double precision, so that rounding in the reference stays far below the tolerances used
// in the comparison.
struct ReferenceHit {
    int index = -1;
    double distance = 0;
};

// Centres fall in a cube of half-size extent around the origin. The seed makes a run repeatable,
// but the distributions and the order in which the three coordinates are drawn depend on the
// compiler and library. The tests therefore compare with a reference computed from the same set,
// not with stored numbers.
SphereSet RandomSpheres(int count, float extent, float minRadius, float maxRadius, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> position(-extent, extent);
    std::uniform_real_distribution<float> radius(minRadius, maxRadius);
    SphereSet set;
    for (int i = 0; i < count; ++i) {
        set.centers.emplace_back(position(rng), position(rng), position(rng));
        set.radii.push_back(radius(rng));
    }
    return set;
}

// The surface of a side^3 voxel cube: marbles of radius 0.5 one unit apart, as a model's shell.
SphereSet CubeShell(int side) {
    SphereSet set;
    for (int x = 0; x < side; ++x) {
        for (int y = 0; y < side; ++y) {
            for (int z = 0; z < side; ++z) {
                // One coordinate at either end is enough. A side of 3 gives 27 - 1 = 26 marbles, a
                // side of 12 gives 1728 - 1000 = 728. Indices rise by x, then y, then z, which the
                // grid overlap test relies on.
                const bool surface = x == 0 || y == 0 || z == 0 || x == side - 1 || y == side - 1 || z == side - 1;
                if (surface) {
                    set.centers.emplace_back(x, y, z);
                    set.radii.push_back(0.5f);
                }
            }
        }
    }
    return set;
}

// Most rays aim into the set's box so they hit something; every fourth goes anywhere.
Ray RandomRay(std::mt19937& rng, float extent, int serial) {
    std::uniform_real_distribution<float> inside(-extent, extent);
    std::uniform_real_distribution<float> around(-2.0f * extent, 2.0f * extent);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    // Origins come from a box twice as large as the target box, so some rays start among the
    // spheres and others well outside.
    const glm::vec3 origin(around(rng), around(rng), around(rng));
    if (serial % 4 == 3) {
        return {origin, glm::vec3(unit(rng), unit(rng), unit(rng))};
    }
    // Target minus origin, deliberately left unnormalised: the cast has to cope with directions of
    // varying length.
    return {origin, glm::vec3(inside(rng), inside(rng), inside(rng)) - origin};
}

// The textbook quadratic in double precision: independent of the code under test.
std::optional<double> HitDistance(const Ray& ray, glm::vec3 center, float radius) {
    // Solves t * t + 2bt + c = 0 for a unit direction, where the nearer root is the entry point.
    // With radius 1 at (0, 0, 5) and a ray from the origin along z, b = -5, c = 24, disc = 1 and t
    // = 5 - 1 = 4.
    const glm::dvec3 d = glm::normalize(glm::dvec3(ray.direction));
    const glm::dvec3 offset = glm::dvec3(ray.origin) - glm::dvec3(center);
    const double b = glm::dot(offset, d);
    const double c = glm::dot(offset, offset) - double(radius) * double(radius);
    // The origin is inside the sphere or on its surface, which counts as a hit at 0 whichever way
    // the ray points.
    if (c <= 0) {
        return 0.0;
    }
    const double disc = b * b - c;
    const double t = -b - std::sqrt(disc);
    // For a negative disc the square root above is NaN, so disc has to be tested itself; a
    // comparison with t alone would let the NaN through. A negative t means the sphere lies behind
    // the origin.
    if (disc < 0 || t < 0) {
        return std::nullopt;
    }
    return t;
}

std::optional<ReferenceHit> BruteForceCast(const SphereSet& set, const std::vector<bool>& enabled, const Ray& ray,
                                           float maxDistance) {
    std::optional<ReferenceHit> best;
    for (std::size_t i = 0; i < set.centers.size(); ++i) {
        const std::optional<double> t = HitDistance(ray, set.centers[i], set.radii[i]);
        // The cutoff is inclusive. The strict comparison with the best so far keeps the lower
        // index when two distances are equal, the same rule the hierarchy is held to.
        if (enabled[i] && t && *t <= maxDistance && (!best || *t < best->distance)) {
            best = ReferenceHit{static_cast<int>(i), *t};
        }
    }
    return best;
}

std::vector<int> BruteForceOverlap(const SphereSet& set, const std::vector<bool>& enabled, glm::vec3 center,
                                   float radius) {
    // Filled in rising index order. Callers compare whole vectors, so the hierarchy has to return
    // its result sorted the same way.
    std::vector<int> out;
    for (std::size_t i = 0; i < set.centers.size(); ++i) {
        const double reach = double(set.radii[i]) + radius;
        const glm::dvec3 gap = glm::dvec3(set.centers[i]) - glm::dvec3(center);
        // Comparing squares avoids a root, and equality counts, so spheres that just touch
        // overlap.
        if (enabled[i] && glm::dot(gap, gap) <= reach * reach) {
            out.push_back(static_cast<int>(i));
        }
    }
    return out;
}

void ExpectSameHit(const std::optional<SphereHit>& actual, const std::optional<ReferenceHit>& expected,
                   const Ray& ray) {
    // A failed assertion here leaves only this helper, not the calling test, so a loop goes on
    // with its next ray. It also guards the dereferences below.
    ASSERT_EQ(actual.has_value(), expected.has_value());
    if (!expected) {
        return;
    }
    // Grows with distance because float error does: 1e-4 up to a distance of 1, then 0.02 at a
    // distance of 200.
    const double tolerance = 1e-4 * std::max(1.0, expected->distance);
    EXPECT_EQ(actual->index, expected->index);
    EXPECT_NEAR(actual->distance, expected->distance, tolerance);
    const glm::vec3 onRay = ray.origin + glm::normalize(ray.direction) * actual->distance;
    EXPECT_NEAR(glm::distance(actual->point, onRay), 0.0f, tolerance);
}

// Holds a maker instead of a finished set, so the spheres are generated only when a test reaches
// the case.
struct SetCase {
    const char* name;
    std::function<SphereSet()> make;
    float extent; // half-size of the box the rays aim at
};

// Shared by the cast and overlap tests. The list is built on the first call and lives until the
// program ends, so the returned reference stays valid.
const std::vector<SetCase>& SetCases() {
    static const std::vector<SetCase> cases = {
        {"single sphere", [] { return RandomSpheres(1, 1, 0.5f, 0.5f, 1); }, 1},
        {"a few overlapping", [] { return RandomSpheres(9, 1, 0.3f, 1.0f, 2); }, 2},
        {"dense and overlapping", [] { return RandomSpheres(600, 5, 0.2f, 1.5f, 3); }, 6},
        {"sparse, varied sizes", [] { return RandomSpheres(3000, 100, 0.05f, 4.0f, 4); }, 100},
        {"voxel shell", [] { return CubeShell(12); }, 8},
    };
    return cases;
}

// Every third ray has no limit. The others are cut off anywhere up to four extents, which makes
// some hits turn into misses.
float RandomCutoff(std::mt19937& rng, float extent, int serial) {
    std::uniform_real_distribution<float> cutoff(0.0f, 4.0f * extent);
    return serial % 3 == 0 ? kInf : cutoff(rng);
}

// Feeds the same rays and cutoffs to the hierarchy and to the plain loop, for each kind of set.
// The generator is seeded afresh for each set, so adding or removing a case does not change the
// rays of the others.
TEST(SphereBvhTest, NearestHitMatchesBruteForceWithCutoffs) {
    for (const SetCase& c : SetCases()) {
        SCOPED_TRACE(c.name);
        const SphereSet set = c.make();
        // All true, because the reference loop needs a flag per sphere; switching spheres off has
        // its own test.
        const std::vector<bool> enabled(set.centers.size(), true);
        SphereBvh bvh;
        bvh.Build(set.centers, set.radii);
        ASSERT_EQ(bvh.Size(), set.centers.size());
        std::mt19937 rng(42);
        int hits = 0;
        for (int i = 0; i < 600; ++i) {
            const Ray ray = RandomRay(rng, c.extent, i);
            const float cutoff = RandomCutoff(rng, c.extent, i);
            const std::optional<ReferenceHit> expected = BruteForceCast(set, enabled, ray, cutoff);
            hits += expected ? 1 : 0;
            ExpectSameHit(bvh.RayCast(ray, cutoff), expected, ray);
        }
        // The comparison only means something if both outcomes were exercised.
        EXPECT_GT(hits, 30);
        EXPECT_LT(hits, 600);
    }
}

TEST(SphereBvhTest, DisabledSpheresAreSkippedByCastsAndOverlaps) {
    const SphereSet set = RandomSpheres(800, 6, 0.2f, 1.2f, 7);
    SphereBvh bvh;
    bvh.Build(set.centers, set.radii);
    std::vector<bool> enabled(set.centers.size(), true);
    std::mt19937 rng(9);
    for (std::size_t i = 0; i < enabled.size(); ++i) {
        // Switches off about a third of the spheres. The flag goes to the reference and the
        // hierarchy alike, and the two must stay in step for the comparison to hold.
        enabled[i] = rng() % 3 != 0;
        bvh.SetEnabled(static_cast<int>(i), enabled[i]);
    }
    // Reused for all queries, so each Overlap has to replace the old contents; appended results
    // would break the comparison.
    std::vector<int> found;
    for (int i = 0; i < 400; ++i) {
        const Ray ray = RandomRay(rng, 7, i);
        ExpectSameHit(bvh.RayCast(ray, kInf), BruteForceCast(set, enabled, ray, kInf), ray);
        // Origins reach out to 14 on each axis, twice the extent of 7. Halving brings the query
        // back to within 7, close to the spheres, whose centres lie within 6.
        bvh.Overlap(ray.origin * 0.5f, 1.0f, found);
        EXPECT_EQ(found, BruteForceOverlap(set, enabled, ray.origin * 0.5f, 1.0f));
    }
}

TEST(SphereBvhTest, SwitchingTheNearestSphereOffAndOnAgain) {
    const SphereSet set = CubeShell(6);
    SphereBvh bvh;
    bvh.Build(set.centers, 0.5f);
    // Passes sqrt(0.04 + 0.16), about 0.45, from the column at x = 2, y = 2, and so inside its
    // radius of 0.5, but misses the neighbouring columns. The shell is hollow, so that column
    // holds only the marbles at z = 0 and z = 5.
    const Ray ray{{2.2f, 2.4f, -10.0f}, {0.0f, 0.0f, 1.0f}};
    const std::optional<SphereHit> first = bvh.RayCast(ray, kInf);
    ASSERT_TRUE(first);
    EXPECT_EQ(set.centers[static_cast<std::size_t>(first->index)], glm::vec3(2, 2, 0));

    // Done on the built hierarchy with no second Build, so the next cast must see the change at
    // once, and so must the one after switching the sphere on again.
    bvh.SetEnabled(first->index, false);
    EXPECT_FALSE(bvh.IsEnabled(first->index));
    const std::optional<SphereHit> behind = bvh.RayCast(ray, kInf);
    ASSERT_TRUE(behind);
    EXPECT_EQ(set.centers[static_cast<std::size_t>(behind->index)], glm::vec3(2, 2, 5));

    bvh.SetEnabled(first->index, true);
    const std::optional<SphereHit> again = bvh.RayCast(ray, kInf);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->index, first->index);
}

// A row of the single-sphere table; an empty distance means that a miss is expected.
struct GeometryCase {
    const char* name;
    glm::vec3 origin;
    glm::vec3 direction;
    float maxDistance;
    std::optional<float> distance;
};

// One sphere of radius 1 at (0, 0, 5).
TEST(SphereBvhTest, SingleSphereGeometry) {
    // Grazing counts: at x = 1 the ray touches the sphere in one point, at z = 5. The oblique ray
    // starts 5 units from the centre, as its offset is (0, 3, 4), and so hits at 5 - 1 = 4. The
    // cutoff is inclusive at exactly 4, and even a cutoff of 0 keeps a hit from inside. Non-finite
    // or zero-length rays and NaN or negative cutoffs give a miss.
    const GeometryCase cases[] = {
        {"head on", {0, 0, 0}, {0, 0, 1}, kInf, 4.0f},
        {"direction not normalised", {0, 0, 0}, {0, 0, 10}, kInf, 4.0f},
        {"pointing away", {0, 0, 0}, {0, 0, -1}, kInf, std::nullopt},
        {"passing beside", {2, 0, 0}, {0, 0, 1}, kInf, std::nullopt},
        {"grazing", {1, 0, 0}, {0, 0, 1}, kInf, 5.0f},
        {"oblique, at the centre", {0, -3, 1}, {0, 3, 4}, kInf, 4.0f},
        {"sphere behind the origin", {0, 0, 10}, {0, 0, 1}, kInf, std::nullopt},
        {"starting inside", {0, 0.5f, 5.5f}, {1, 0, 0}, kInf, 0.0f},
        {"starting on the surface, leaving", {0, 0, 4}, {0, 0, -1}, kInf, 0.0f},
        {"cut off before the surface", {0, 0, 0}, {0, 0, 1}, 3.9f, std::nullopt},
        {"surface exactly at the cutoff", {0, 0, 0}, {0, 0, 1}, 4.0f, 4.0f},
        {"inside with zero cutoff", {0, 0, 5}, {0, 0, 1}, 0.0f, 0.0f},
        {"negative cutoff", {0, 0, 0}, {0, 0, 1}, -1.0f, std::nullopt},
        {"NaN cutoff", {0, 0, 0}, {0, 0, 1}, kNaN, std::nullopt},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, kInf, std::nullopt},
        {"NaN origin", {kNaN, 0, 0}, {0, 0, 1}, kInf, std::nullopt},
        {"infinite direction", {0, 0, 0}, {0, 0, kInf}, kInf, std::nullopt},
    };
    const std::vector<glm::vec3> centers{{0, 0, 5}};
    SphereBvh bvh;
    bvh.Build(centers, 1.0f);
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<SphereHit> hit = bvh.RayCast({c.origin, c.direction}, c.maxDistance);
        // Stops before the unusable directions could be normalised below, as those rows expect no
        // hit.
        ASSERT_EQ(hit.has_value(), c.distance.has_value());
        if (hit) {
            EXPECT_EQ(hit->index, 0);
            EXPECT_NEAR(hit->distance, *c.distance, 1e-5f);
            const glm::vec3 expected = c.origin + glm::normalize(c.direction) * *c.distance;
            EXPECT_NEAR(glm::distance(hit->point, expected), 0.0f, 1e-5f);
        }
    }
}

// Pins down the tie rule, so that the reported sphere does not depend on how the hierarchy happens
// to group or visit them.
TEST(SphereBvhTest, EqualDistancesGoToTheLowerIndex) {
    // Twenty copies of one sphere, spread over several leaves, and last a smaller one whose near
    // surface is at exactly the same place.
    std::vector<glm::vec3> centers(20, glm::vec3(0, 0, 5));
    // Its near surface is at 4.5 - 0.5 = 4, the same as 5 - 1 for the others, so from z = 1 all
    // are hit at 3.
    centers.emplace_back(0, 0, 4.5f);
    std::vector<float> radii(20, 1.0f);
    radii.push_back(0.5f);
    SphereBvh bvh;
    bvh.Build(centers, radii);
    const Ray fromOutside{{0, 0, 1}, {0, 0, 1}};
    // Inside all the spheres at once, 0.6 from the large ones' centre and 0.1 from the small
    // one's, so all tie at distance 0.
    const Ray fromInside{{0, 0, 4.4f}, {0, 1, 0}};
    // Must rise, as spheres are never switched on again within the loop. With indices below off
    // disabled, off itself is the lowest left; at 20 only the small sphere remains.
    for (int off : {0, 7, 14, 20}) {
        SCOPED_TRACE(off);
        for (int i = 0; i < off; ++i) {
            bvh.SetEnabled(i, false);
        }
        const std::optional<SphereHit> hit = bvh.RayCast(fromOutside, kInf);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->index, off);
        // Exact equality is intended, since the coordinates and radii on this ray are all exactly
        // representable in float.
        EXPECT_EQ(hit->distance, 3.0f);
        const std::optional<SphereHit> inside = bvh.RayCast(fromInside, kInf);
        ASSERT_TRUE(inside);
        EXPECT_EQ(inside->index, off);
        EXPECT_EQ(inside->distance, 0.0f);
        EXPECT_EQ(inside->point, fromInside.origin);
    }
}

// Describes input that Build must survive. One index serves both the ray and the overlap query,
// which are placed to reach the same sphere.
struct BadBuildCase {
    const char* name;
    std::vector<glm::vec3> centers;
    std::vector<float> radii;
    // Unusable spheres still count here, so the remaining ones keep their input index. Arrays of
    // different lengths give an empty hierarchy instead.
    std::size_t size;
    int hitIndex; // -1: nothing to hit
};

TEST(SphereBvhTest, EmptyAndBadInputBuildWhatIsUsable) {
    const BadBuildCase cases[] = {
        {"empty", {}, {}, 0, -1},
        {"mismatched lengths", {{0, 0, 5}, {0, 0, 8}}, {1.0f}, 0, -1},
        {"non-finite centre", {{kNaN, 0, 5}, {0, 0, 8}}, {1.0f, 1.0f}, 2, 1},
        {"infinite radius", {{0, 0, 5}, {0, 0, 8}}, {kInf, 1.0f}, 2, 1},
        {"negative radius", {{0, 0, 5}, {0, 0, 8}}, {-1.0f, 1.0f}, 2, 1},
        {"all unusable", {{0, 0, 5}, {0, kInf, 8}}, {kNaN, 1.0f}, 2, -1},
    };
    for (const BadBuildCase& c : cases) {
        SCOPED_TRACE(c.name);
        SphereBvh bvh;
        // Starts from a filled hierarchy, so anything a later Build with empty or bad input left
        // behind would show up as a hit.
        bvh.Build(RandomSpheres(50, 3, 0.5f, 1.0f, 11).centers, 1.0f); // replaced by the next Build
        bvh.Build(c.centers, c.radii);
        EXPECT_EQ(bvh.Size(), c.size);
        const std::optional<SphereHit> hit = bvh.RayCast({{0, 0, 0}, {0, 0, 1}}, kInf);
        EXPECT_EQ(hit ? hit->index : -1, c.hitIndex);
        // The 99 is a leftover that Overlap must remove, even when the hierarchy is empty and
        // there is nothing to report.
        std::vector<int> found{99};
        // Reaches the usable sphere at z = 8, as the gap of 2 is below 3 + 1. The bad spheres at z
        // = 5 lie nearer still, so one wrongly kept would tend to appear here or win the ray cast.
        bvh.Overlap({0, 0, 6}, 3.0f, found);
        EXPECT_EQ(found, c.hitIndex < 0 ? std::vector<int>{} : std::vector<int>{c.hitIndex});
    }
}

TEST(SphereBvhTest, EnableOutOfRangeIsIgnored) {
    SphereBvh bvh;
    bvh.Build(std::vector<glm::vec3>{{0, 0, 5}}, 1.0f);
    // With a single sphere, 1 is the first index past the end. Neither this call nor the one with
    // -1 may disturb sphere 0, and asking about such an index answers false.
    bvh.SetEnabled(1, false);
    bvh.SetEnabled(-1, false);
    EXPECT_FALSE(bvh.IsEnabled(1));
    EXPECT_TRUE(bvh.IsEnabled(0));
    EXPECT_TRUE(bvh.RayCast({{0, 0, 0}, {0, 0, 1}}, kInf));
}

// The scale repeats the factor already contained in the matrix, because the reference needs it
// separately for the radii. The two must be changed together.
struct TransformCase {
    const char* name;
    glm::mat4 localToWorld;
    float scale;
};

// Places the spheres in the world for the reference loop. Centres take the full matrix, with w = 1
// so that the translation applies. A single factor for the radii is right only while the matrix
// scales uniformly.
SphereSet ToWorld(const SphereSet& local, const glm::mat4& localToWorld, float scale) {
    SphereSet world;
    for (std::size_t i = 0; i < local.centers.size(); ++i) {
        world.centers.emplace_back(localToWorld * glm::vec4(local.centers[i], 1.0f));
        world.radii.push_back(local.radii[i] * scale);
    }
    return world;
}

TEST(SphereBvhTest, WorldCastMatchesSpheresPlacedInTheWorld) {
    const glm::mat4 turned = glm::translate(glm::mat4(1.0f), {3, -2, 7}) *
                             glm::rotate(glm::mat4(1.0f), glm::radians(40.0f), glm::normalize(glm::vec3(1, 2, 3)));
    // glm::scale multiplies on the right, so spheres are scaled in local space first and then
    // turned and moved. The translation itself is not scaled.
    const TransformCase cases[] = {
        {"identity", glm::mat4(1.0f), 1.0f},
        {"rotated and moved", turned, 1.0f},
        {"rotated, moved, enlarged", glm::scale(turned, glm::vec3(2.5f)), 2.5f},
        {"rotated, moved, shrunk", glm::scale(turned, glm::vec3(0.2f)), 0.2f},
    };
    const SphereSet local = CubeShell(10);
    SphereBvh bvh;
    bvh.Build(local.centers, local.radii);
    const std::vector<bool> enabled(local.centers.size(), true);
    for (const TransformCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SphereSet world = ToWorld(local, c.localToWorld, c.scale);
        // The shell's centres run from 0 to 9 on each axis, so its middle is at 4.5.
        const glm::vec3 middle(c.localToWorld * glm::vec4(4.5f, 4.5f, 4.5f, 1.0f));
        std::mt19937 rng(5);
        for (int i = 0; i < 300; ++i) {
            Ray ray = RandomRay(rng, 7.0f * c.scale, i);
            // Moves only the origin. The direction was formed as a difference before the shift, so
            // rays aimed at the box around zero now aim at the same box around the shell.
            ray.origin += middle;
            const float cutoff = RandomCutoff(rng, 7.0f * c.scale, i);
            // Cutoff and distance are both in world units. A cast that returned local distances
            // would be off by 2.5 or 0.2 in the scaled cases.
            ExpectSameHit(bvh.RayCastWorld(ray, cutoff, c.localToWorld), BruteForceCast(world, enabled, ray, cutoff),
                          ray);
        }
    }
}

// A stretched sphere is an ellipsoid, which the brute-force loop cannot describe, so the distances
// are worked out by hand. Along x the surface lies at -2, giving 10 - 2 = 8; along y it stays at
// -1, giving 9.
TEST(SphereBvhTest, WorldCastUnderStretchHitsTheStretchedShape) {
    SphereBvh bvh;
    bvh.Build(std::vector<glm::vec3>{{0, 0, 0}}, 1.0f);
    const glm::mat4 stretched = glm::scale(glm::mat4(1.0f), {2, 1, 1});
    const std::optional<SphereHit> alongX = bvh.RayCastWorld({{-10, 0, 0}, {1, 0, 0}}, kInf, stretched);
    const std::optional<SphereHit> alongY = bvh.RayCastWorld({{0, -10, 0}, {0, 1, 0}}, kInf, stretched);
    ASSERT_TRUE(alongX && alongY);
    EXPECT_NEAR(alongX->distance, 8.0f, 1e-5f);
    EXPECT_NEAR(alongY->distance, 9.0f, 1e-5f);
    // The cutoff lies just short of the world distance of 8, so this must miss. In local space the
    // same surface is only 4 away.
    EXPECT_FALSE(bvh.RayCastWorld({{-10, 0, 0}, {1, 0, 0}}, 7.9f, stretched));
    // A zero scale flattens x and leaves the matrix without an inverse, so there is no local ray
    // to cast and a miss is expected.
    EXPECT_FALSE(bvh.RayCastWorld({{-10, 0, 0}, {1, 0, 0}}, kInf, glm::scale(glm::mat4(1.0f), {0, 1, 1})));
}

TEST(SphereBvhTest, OverlapMatchesBruteForce) {
    for (const SetCase& c : SetCases()) {
        SCOPED_TRACE(c.name);
        const SphereSet set = c.make();
        const std::vector<bool> enabled(set.centers.size(), true);
        SphereBvh bvh;
        bvh.Build(set.centers, set.radii);
        std::mt19937 rng(17);
        std::uniform_real_distribution<float> position(-c.extent, c.extent);
        std::uniform_real_distribution<float> radius(0.0f, 0.3f * c.extent);
        std::vector<int> found;
        for (int i = 0; i < 300; ++i) {
            const glm::vec3 center(position(rng), position(rng), position(rng));
            // Every fifth query is a bare point, which finds just the spheres that contain it.
            const float r = i % 5 == 0 ? 0.0f : radius(rng);
            bvh.Overlap(center, r, found);
            EXPECT_EQ(found, BruteForceOverlap(set, enabled, center, r));
        }
    }
}

TEST(SphereBvhTest, OverlapOnAGridFindsTouchingFaceNeighbours) {
    const SphereSet set = CubeShell(3); // the 26 marbles around an empty middle
    SphereBvh bvh;
    bvh.Build(set.centers, 0.5f);
    std::vector<int> found;
    // The four neighbours in the face are 1 unit away, equal to 0.5 + 0.5, and count as touching.
    // Diagonal ones at about 1.41 are out of reach, and (1, 1, 1) is the empty middle.
    bvh.Overlap({1, 1, 0}, 0.5f, found); // the middle of one face
    std::vector<glm::vec3> touched;
    for (int index : found) {
        touched.push_back(set.centers[static_cast<std::size_t>(index)]);
    }
    // Listed in index order, by x, then y, then z, since the vectors are compared element by
    // element. The marble at the query's own centre is part of the result.
    const std::vector<glm::vec3> expected{{0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {1, 2, 0}, {2, 1, 0}};
    EXPECT_EQ(touched, expected);
}

} // namespace
