// Grid keys and their stable linear-time order, against a stable comparison sort.
#include "catalogue/GridOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <tuple>
#include <vector>

namespace {

using mt::GridOrder;

TEST(GridOrder, OrdersByKeyKeepingEqualKeysInIndexOrder) {
    std::mt19937 random(7);
    // Few distinct keys (many ties), keys spread over both 12-bit digits, and the extremes.
    for (const std::uint32_t range : {3u, 5000u, 1u << 24}) {
        std::uniform_int_distribution<std::uint32_t> key(0, range - 1);
        std::vector<std::uint32_t> keys(3000);
        for (std::uint32_t& k : keys)
            k = key(random);
        keys[0] = range - 1;
        keys[1] = 0;
        std::vector<std::uint32_t> expected(keys.size());
        std::iota(expected.begin(), expected.end(), 0u);
        std::stable_sort(expected.begin(), expected.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
        EXPECT_EQ(GridOrder::Of(keys), expected) << "keys below " << range;
    }
    EXPECT_TRUE(GridOrder::Of({}).empty());
}

TEST(GridOrder, KeysFollowTheAxesAskedForAndCountADescendingAxisDown) {
    // Cells of a box off the origin, keyed by (z, then x from the right, then y): the order the
    // model preparation wants, checked against the plain tuple comparison.
    const glm::i64vec3 lo(-130, 4, 1000), hi(125, 20, 1003);
    ASSERT_TRUE(GridOrder::Fits(lo, hi));
    std::vector<glm::i64vec3> cells;
    std::mt19937 random(11);
    for (int i = 0; i < 2000; ++i)
        cells.push_back({std::uniform_int_distribution<long long>(lo.x, hi.x)(random),
                         std::uniform_int_distribution<long long>(lo.y, hi.y)(random),
                         std::uniform_int_distribution<long long>(lo.z, hi.z)(random)});
    const GridOrder::Keying keying{lo, hi, 2, 0, 1, 0};
    std::vector<std::uint32_t> keys;
    for (const glm::i64vec3& c : cells)
        keys.push_back(keying.Key(c));
    std::vector<std::uint32_t> expected(cells.size());
    std::iota(expected.begin(), expected.end(), 0u);
    std::stable_sort(expected.begin(), expected.end(), [&](std::uint32_t a, std::uint32_t b) {
        return std::tuple(cells[a].z, -cells[a].x, cells[a].y) < std::tuple(cells[b].z, -cells[b].x, cells[b].y);
    });
    EXPECT_EQ(GridOrder::Of(keys), expected);
}

TEST(GridOrder, FitsOnlyBoxesOfAtMost256CellsAnAxis) {
    const struct {
        glm::i64vec3 lo, hi;
        bool fits;
    } cases[] = {{{0, 0, 0}, {255, 255, 255}, true},
                 {{0, 0, 0}, {256, 0, 0}, false},
                 {{-10, 5, 0}, {5, 5, 255}, true},
                 {{0, -1, 0}, {0, 255, 0}, false},
                 {{0, 0, -(1LL << 40)}, {0, 0, 0}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(GridOrder::Fits(c.lo, c.hi), c.fits) << c.hi.x << "," << c.hi.y << "," << c.hi.z;
}

} // namespace
