// The content fingerprint: the plain sort-and-hash definition, blind to cuts, order and placement, alert to content.
#include "catalogue/ModelGrid.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using mt::ModelGrid;
using mt::TypePart;
using Cell = ModelGrid::Cell;

// The definition, spelt out: every cell in Cell order, FNV-1a over its place from the lowest
// corner and its number, four little-endian bytes each.
std::string PlainFingerprint(const ModelGrid::Layout& layout) {
    std::vector<Cell> all;
    for (const auto& [slot, cells] : layout)
        all.insert(all.end(), cells.begin(), cells.end());
    // Sorting the merged list drops every trace of which slot a cell came from and where it stood
    // there.
    std::sort(all.begin(), all.end());
    glm::ivec3 lo(0);
    if (!all.empty()) {
        // The minimum starts from a real cell. Started from zero, cells at x 5 to 9 would keep 0
        // as their corner, and the hash would change with placement.
        lo = all.front().position;
        for (const Cell& c : all)
            lo = glm::min(lo, c.position);
    }
    std::uint64_t hash = 14695981039346656037ull;
    for (const Cell& c : all)
        for (const int value : {c.position.x - lo.x, c.position.y - lo.y, c.position.z - lo.z, c.number})
            for (int i = 0; i < 4; ++i) {
                // The cast to unsigned makes the shift plain bit work. An offset of 300 feeds in
                // 0x2C, 0x01, 0, 0.
                hash ^= (static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFFu;
                hash *= 1099511628211ull;
            }
    return fmt::format("{:016x}", hash);
}

// `count` cells in a box of `span`, numbers 1..12; places repeat only when `repeats`.
std::vector<Cell> RandomCells(std::mt19937& random, int count, glm::ivec3 span, bool repeats) {
    std::vector<Cell> cells;
    std::vector<glm::ivec3> used;
    std::uniform_int_distribution<int> number(1, 12);
    // Rejected places don't count, so without repeats the box needs at least `count` places or the
    // loop never ends: 9 x 7 x 8 gives 504 for 300 cells.
    while (static_cast<int>(cells.size()) < count) {
        const glm::ivec3 p(std::uniform_int_distribution<int>(0, span.x - 1)(random),
                           std::uniform_int_distribution<int>(0, span.y - 1)(random),
                           std::uniform_int_distribution<int>(0, span.z - 1)(random));
        if (!repeats && std::find(used.begin(), used.end(), p) != used.end()) continue;
        used.push_back(p);
        // The shift puts x from -40, y from 7 and z from -3, so the lowest corner is off the
        // origin and has negative coordinates.
        cells.push_back({p - glm::ivec3(40, -7, 3), number(random)});
    }
    return cells;
}

// Deals the cells out in turn: with 3 parts, cells 0, 3 and 6 go to slot 0. `parts` must not be
// zero.
ModelGrid::Layout CutInto(const std::vector<Cell>& cells, std::size_t parts) {
    ModelGrid::Layout layout;
    for (std::size_t i = 0; i < cells.size(); ++i)
        layout[static_cast<TypePart>(i % parts)].push_back(cells[i]);
    return layout;
}

TEST(ModelGrid, TheFingerprintIsThePlainSortAndHashOverEveryCell) {
    std::mt19937 random(5);
    // The 4 x 4 x 4 box has only 64 places for 300 cells, so places must repeat there.
    const struct {
        const char* name;
        int count;
        glm::ivec3 span;
        bool repeats;
    } cases[] = {{"small model", 300, {9, 7, 8}, false},
                 {"places given twice with other numbers", 300, {4, 4, 4}, true},
                 {"wider than 256 cells", 300, {600, 5, 5}, false},
                 {"one cell", 1, {1, 1, 1}, false}};
    for (const auto& c : cases) {
        const ModelGrid::Layout layout = CutInto(RandomCells(random, c.count, c.span, c.repeats), 3);
        EXPECT_EQ(ModelGrid::Fingerprint(layout), PlainFingerprint(layout)) << c.name;
    }
    // With no cells nothing is mixed in, so the expected text is the starting hash value itself.
    EXPECT_EQ(ModelGrid::Fingerprint({}), PlainFingerprint({}));
}

TEST(ModelGrid, TheFingerprintIgnoresCutsOrderAndPlacementButNotContent) {
    std::mt19937 random(9);
    std::vector<Cell> cells = RandomCells(random, 500, {20, 20, 20}, false);
    const std::string print = ModelGrid::Fingerprint(CutInto(cells, 1));
    std::vector<Cell> shuffled = cells;
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    EXPECT_EQ(ModelGrid::Fingerprint(CutInto(shuffled, 7)), print) << "cut and order";
    std::vector<Cell> moved = cells;
    // One offset for all cells moves the lowest corner along with them, so the hashed differences
    // stay equal.
    for (Cell& c : moved)
        c.position += glm::ivec3(100, -3, 12);
    EXPECT_EQ(ModelGrid::Fingerprint(CutInto(moved, 1)), print) << "placement";
    std::vector<Cell> recoloured = cells;
    recoloured[250].number += 1;
    EXPECT_NE(ModelGrid::Fingerprint(CutInto(recoloured, 1)), print) << "a number";
    std::vector<Cell> stepped = cells;
    // The box is 20 high, so a step of 40 takes the cell clear of every other place and cannot
    // merely swap two cells.
    stepped[250].position.y += 40;
    EXPECT_NE(ModelGrid::Fingerprint(CutInto(stepped, 1)), print) << "a place";
}

} // namespace
