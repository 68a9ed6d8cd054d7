// Filling, carving and painting operations on the dense voxel box.
#include "VoxelGrid.h"

#include <glm/common.hpp>

#include <algorithm>

namespace modelgen {

namespace {

// Stores one colour byte per cell in a flat array, where 0 means empty, and edits it by scanning
// the box and testing cell centres. ForEachCell yields only positions inside the box, so its
// callers index directly; code that may step outside goes through At and Set, which check. Edits
// take effect at once, so the front that PaintFront and Relief find depends on what was filled
// before.
glm::vec3 Centre(glm::ivec3 p) { return glm::vec3(p) + 0.5f; }

constexpr glm::ivec3 kNeighbours[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};

} // namespace

VoxelGrid::VoxelGrid(glm::ivec3 boxSize)
    : size(boxSize), cells(static_cast<std::size_t>(boxSize.x * boxSize.y * boxSize.z), 0) {}

bool VoxelGrid::Inside(glm::ivec3 p) const {
    return p.x >= 0 && p.y >= 0 && p.z >= 0 && p.x < size.x && p.y < size.y && p.z < size.z;
}

std::size_t VoxelGrid::Index(glm::ivec3 p) const {
    // x runs fastest, then y, then z: in a 47 x 14 x 28 box, cell (1, 2, 3) is (3 * 14 + 2) * 47 +
    // 1 = 2069. There is no range check here, so p must be inside.
    return static_cast<std::size_t>((p.z * size.y + p.y) * size.x + p.x);
}

std::uint8_t VoxelGrid::At(glm::ivec3 p) const { return Inside(p) ? cells[Index(p)] : 0; }

void VoxelGrid::Set(glm::ivec3 p, std::uint8_t colour) {
    if (Inside(p)) {
        cells[Index(p)] = colour;
    }
}

void VoxelGrid::ForEachCell(const std::function<void(glm::ivec3)>& f) const {
    for (int z = 0; z < size.z; ++z) {
        for (int y = 0; y < size.y; ++y) {
            for (int x = 0; x < size.x; ++x) {
                f({x, y, z});
            }
        }
    }
}

void VoxelGrid::Fill(std::uint8_t colour, const Shape& shape) {
    ForEachCell([&](glm::ivec3 p) {
        if (shape(Centre(p))) cells[Index(p)] = colour;
    });
}

void VoxelGrid::Recolour(std::uint8_t colour, const Shape& shape) {
    ForEachCell([&](glm::ivec3 p) {
        if (cells[Index(p)] != 0 && shape(Centre(p))) cells[Index(p)] = colour;
    });
}

void VoxelGrid::Replace(std::uint8_t from, std::uint8_t to, const Shape& shape) {
    ForEachCell([&](glm::ivec3 p) {
        if (cells[Index(p)] == from && shape(Centre(p))) cells[Index(p)] = to;
    });
}

void VoxelGrid::Carve(const Shape& shape) { Fill(0, shape); }

void VoxelGrid::Box(glm::ivec3 lo, glm::ivec3 hi, std::uint8_t colour) {
    for (int z = lo.z; z <= hi.z; ++z) {
        for (int y = lo.y; y <= hi.y; ++y) {
            for (int x = lo.x; x <= hi.x; ++x) {
                Set({x, y, z}, colour);
            }
        }
    }
}

int VoxelGrid::FrontY(int x, int z) const {
    for (int y = 0; y < size.y; ++y) {
        if (At({x, y, z}) != 0) return y;
    }
    // Lets the decal passes skip an empty column without asking the decal.
    return -1;
}

void VoxelGrid::PaintFront(int depth, const Decal& decal) {
    for (int z = 0; z < size.z; ++z) {
        for (int x = 0; x < size.x; ++x) {
            const int front = FrontY(x, z);
            const std::uint8_t colour = front < 0 ? 0 : decal(x + 0.5f, z + 0.5f);
            if (colour == 0) continue;
            // Depth counts positions from the front cell, so gaps use it up: front 2 with depth 3
            // visits y 2, 3 and 4 and paints the filled ones.
            for (int y = front; y < std::min(front + depth, size.y); ++y) {
                if (At({x, y, z}) != 0) Set({x, y, z}, colour);
            }
        }
    }
}

void VoxelGrid::Relief(int thickness, const Decal& decal) {
    for (int z = 0; z < size.z; ++z) {
        for (int x = 0; x < size.x; ++x) {
            const int front = FrontY(x, z);
            const std::uint8_t colour = front < 0 ? 0 : decal(x + 0.5f, z + 0.5f);
            if (colour == 0) continue;
            // Front 5 with thickness 2 fills y 3 and 4. The clamp stops at the box, so a front at
            // y 0 gains no cells.
            for (int y = std::max(front - thickness, 0); y < front; ++y) {
                Set({x, y, z}, colour);
            }
        }
    }
}

void VoxelGrid::Map(const std::function<std::uint8_t(glm::ivec3, std::uint8_t)>& f) {
    ForEachCell([&](glm::ivec3 p) {
        std::uint8_t& cell = cells[Index(p)];
        // f never sees an empty cell, but may empty one by returning 0.
        if (cell != 0) cell = f(p, cell);
    });
}

VoxelGrid::Bounds VoxelGrid::FilledBounds() const {
    // Starts inside out so that the first filled cell sets both corners. An empty grid returns it
    // as is, with hi below lo.
    Bounds b{size, glm::ivec3(-1)};
    ForEachCell([&](glm::ivec3 p) {
        if (cells[Index(p)] == 0) return;
        b.lo = glm::min(b.lo, p);
        b.hi = glm::max(b.hi, p);
    });
    return b;
}

void VoxelGrid::Hollow() {
    // Neighbours are read from the untouched cells and removals go to the copy. In place, each
    // removal would expose the next cell and save it. A solid 5 x 5 x 5 block loses its inner 27
    // cells; those at the box border stay, because At reads 0 outside.
    std::vector<std::uint8_t> kept = cells;
    ForEachCell([&](glm::ivec3 p) {
        if (cells[Index(p)] == 0) return;
        const bool buried =
            std::all_of(std::begin(kNeighbours), std::end(kNeighbours), [&](glm::ivec3 d) { return At(p + d) != 0; });
        if (buried) kept[Index(p)] = 0;
    });
    cells = std::move(kept);
}

} // namespace modelgen
