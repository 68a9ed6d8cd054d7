// The shell of a voxel shape: sealed cavities, holes through walls, diagonal-only gaps, thin shells, random blobs.
#include "catalogue/VoxelShell.h"

#include <gtest/gtest.h>

#include <glm/common.hpp>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using mt::VoxelShell;
using Cells = std::vector<glm::ivec3>;
using Inside = std::function<bool(glm::ivec3)>;

// The plain definition, cell by cell: the box grown by one cell of air, flooded face to face
// from a corner; a voxel is on the shell when a face neighbour was reached.
std::vector<bool> ExposedByFlood(const Cells& cells) {
    glm::ivec3 lo(std::numeric_limits<int>::max()), hi(std::numeric_limits<int>::min());
    for (const glm::ivec3 c : cells) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    const glm::ivec3 size = hi - lo + 3;
    const auto index = [&](glm::ivec3 p) { return std::size_t((p.z * size.y + p.y) * size.x + p.x); };
    enum : char { kAir, kSolid, kOutside };
    std::vector<char> grid(std::size_t(size.x * size.y * size.z), kAir);
    for (const glm::ivec3 c : cells)
        grid[index(c - lo + 1)] = kSolid;
    const glm::ivec3 steps[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    Cells stack{glm::ivec3(0)};
    grid[0] = kOutside;
    while (!stack.empty()) {
        const glm::ivec3 p = stack.back();
        stack.pop_back();
        for (const glm::ivec3 step : steps) {
            const glm::ivec3 q = p + step;
            if (glm::any(glm::lessThan(q, glm::ivec3(0))) || glm::any(glm::greaterThanEqual(q, size))) continue;
            if (grid[index(q)] != kAir) continue;
            grid[index(q)] = kOutside;
            stack.push_back(q);
        }
    }
    std::vector<bool> exposed;
    for (const glm::ivec3 c : cells)
        exposed.push_back(std::any_of(std::begin(steps), std::end(steps),
                                      [&](glm::ivec3 step) { return grid[index(c - lo + 1 + step)] == kOutside; }));
    return exposed;
}

// The cells of a box of `size` (from the origin) that `inside` takes, x fastest.
Cells Shape(glm::ivec3 size, const Inside& inside) {
    Cells cells;
    for (int z = 0; z < size.z; ++z)
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
                if (inside({x, y, z})) cells.push_back({x, y, z});
    return cells;
}

bool Within(glm::ivec3 p, glm::ivec3 lo, glm::ivec3 hi) {
    return glm::all(glm::greaterThanEqual(p, lo)) && glm::all(glm::lessThanEqual(p, hi));
}

// The shape with its axes turned (x, y, z) -> (y, z, x) `turns` times, and moved off the origin,
// so every axis gets to be the longest one and coordinates need not start at zero.
Cells Turned(const Cells& cells, int turns) {
    Cells out;
    for (glm::ivec3 c : cells) {
        for (int t = 0; t < turns; ++t)
            c = {c.z, c.x, c.y};
        out.push_back(c + glm::ivec3(-7, 3, 120));
    }
    return out;
}

int Hidden(const std::vector<bool>& exposed) { return int(std::count(exposed.begin(), exposed.end(), false)); }

struct HandCase {
    std::string name;
    Cells cells;
    int hidden; // counted by hand
};

std::vector<HandCase> HandCases() {
    const Inside hollow7 = [](glm::ivec3 p) { return !Within(p, glm::ivec3(2), glm::ivec3(4)); };
    const Inside bar = [](glm::ivec3) { return true; };
    return {
        {"one voxel", {{0, 0, 0}}, 0},
        {"solid 4 cube", Shape(glm::ivec3(4), bar), 8},
        // 7^3 around a sealed 3^3 cavity: the 5^3 ring around the cavity is behind the outer layer.
        {"sealed cavity", Shape(glm::ivec3(7), hollow7), 125 - 27},
        // A hole from the cavity out through one wall: the 54 voxels facing the cavity, less the
        // one the hole took, see out; the ring's 12 edges and 8 corners stay hidden.
        {"hole through a wall",
         Shape(glm::ivec3(7), [&](glm::ivec3 p) { return hollow7(p) && !(p.x == 3 && p.y == 3 && p.z < 2); }), 44},
        // Air from the centre of a 5^3 cube to its face in steps across edges only: sealed.
        {"edge-diagonal gap", Shape(glm::ivec3(5), [](glm::ivec3 p) { return !(p.z == 2 && p.x == p.y && p.x >= 2); }),
         27 - 2},
        {"corner-diagonal gap",
         Shape(glm::ivec3(5), [](glm::ivec3 p) { return !(p.x == p.y && p.y == p.z && p.x >= 2); }), 27 - 2},
        {"one-voxel shell", Shape(glm::ivec3(6), [](glm::ivec3 p) { return !Within(p, glm::ivec3(1), glm::ivec3(4)); }),
         0},
        {"shell around one cell", Shape(glm::ivec3(3), [](glm::ivec3 p) { return p != glm::ivec3(1); }), 0},
        // A 12 x 5 x 5 bar bored along its length: of its 10 x 3 x 3 core, the bore takes 10 and
        // frees the 40 around it.
        {"bored along the longest axis", Shape({12, 5, 5}, [](glm::ivec3 p) { return !(p.y == 2 && p.z == 2); }), 40},
        // And bored across: 3 of the core taken, 12 around them freed.
        {"bored across", Shape({12, 5, 5}, [](glm::ivec3 p) { return !(p.x == 5 && p.z == 2); }), 90 - 3 - 12},
    };
}

TEST(VoxelShell, HandCountedShapesInEveryOrientationMatchThePlainFlood) {
    for (const HandCase& c : HandCases())
        for (int turns = 0; turns < 3; ++turns) {
            const Cells cells = Turned(c.cells, turns);
            const std::vector<bool> exposed = VoxelShell::Exposed(cells);
            EXPECT_EQ(Hidden(exposed), c.hidden) << c.name << ", turned " << turns;
            EXPECT_EQ(exposed, ExposedByFlood(cells)) << c.name << ", turned " << turns;
        }
}

TEST(VoxelShell, WindingTunnelsCupsAndRepeatedPlacesMatchThePlainFlood) {
    // A solid 9^3 with a tunnel that enters along x, climbs along y, turns back along x and
    // goes deeper along z into a cavity; once with its mouth open, once sealed at the mouth.
    const auto tunnel = [](bool open) {
        return Shape(glm::ivec3(9), [open](glm::ivec3 p) {
            const bool bore = (p.y == 2 && p.z == 2 && p.x >= (open ? 0 : 1) && p.x <= 6) ||
                              (p.x == 6 && p.z == 2 && p.y >= 2 && p.y <= 6) ||
                              (p.y == 6 && p.z == 2 && p.x >= 2 && p.x <= 6) ||
                              (p.x == 2 && p.y == 6 && p.z >= 2 && p.z <= 5) || Within(p, {2, 5, 5}, {3, 6, 6});
            return !bore;
        });
    };
    // A thick-walled cup open at the top, and a box of two chambers joined by a window.
    const Cells cup = Shape({7, 8, 7}, [](glm::ivec3 p) { return !Within(p, {2, 2, 2}, {4, 7, 4}); });
    const Cells chambers = Shape({11, 7, 7}, [](glm::ivec3 p) {
        return !Within(p, {2, 2, 2}, {4, 4, 4}) && !Within(p, {6, 2, 2}, {8, 4, 4}) &&
               !(p.x == 5 && p.y == 3 && p.z == 3) && !(p.x > 8 && p.y == 3 && p.z == 3);
    });
    Cells twice = Shape(glm::ivec3(3), [](glm::ivec3) { return true; });
    twice.insert(twice.end(), twice.begin(), twice.end());
    const struct {
        const char* name;
        Cells cells;
    } cases[] = {{"open tunnel", tunnel(true)},
                 {"sealed tunnel", tunnel(false)},
                 {"cup", cup},
                 {"two chambers", chambers},
                 {"every place twice", twice}};
    for (const auto& c : cases)
        for (int turns = 0; turns < 3; ++turns) {
            const Cells cells = Turned(c.cells, turns);
            EXPECT_EQ(VoxelShell::Exposed(cells), ExposedByFlood(cells)) << c.name << ", turned " << turns;
        }
    EXPECT_GT(Hidden(VoxelShell::Exposed(tunnel(false))), Hidden(VoxelShell::Exposed(tunnel(true))))
        << "sealing the mouth hides the tunnel's walls";
}

TEST(VoxelShell, RandomBlobsMatchThePlainFlood) {
    std::mt19937 random(20270104);
    const glm::ivec3 sizes[] = {{6, 9, 7}, {9, 6, 7}, {7, 6, 9}, {1, 8, 8}, {16, 3, 2}};
    int withHidden = 0;
    for (int round = 0; round < 60; ++round) {
        const glm::ivec3 size = sizes[round % std::size(sizes)];
        const double fill = 0.5 + 0.4 * double(round % 5) / 4.0;
        std::bernoulli_distribution solid(fill);
        Cells cells = Shape(size, [&](glm::ivec3) { return solid(random); });
        if (cells.empty()) continue;
        std::shuffle(cells.begin(), cells.end(), random);
        const std::vector<bool> expected = ExposedByFlood(cells);
        EXPECT_EQ(VoxelShell::Exposed(cells), expected) << "round " << round;
        withHidden += Hidden(expected) > 0;
    }
    EXPECT_GT(withHidden, 10) << "the blobs must hide voxels for the comparison to mean anything";
}

} // namespace
