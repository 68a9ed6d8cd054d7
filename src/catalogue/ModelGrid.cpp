// Marble cells of a prepared template and the content fingerprint.
#include "catalogue/ModelGrid.h"

#include "catalogue/GridOrder.h"
#include "core/Marbles.h"
#include "core/ModelController.h"
#include "core/PartTheModel.h"

#include <fmt/format.h>
#include <glm/common.hpp>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace mt {

// Recovers the whole-number grid cell of each marble in a prepared template and hashes the cells
// into a fingerprint. LayoutOf undoes the scale and shift held in cell and origin; Fingerprint
// pools the parts' cells, has SortCells bring them into this operator's order and hashes them from
// the lowest corner. The hash depends on that order, so both branches of SortCells must produce
// it.
bool ModelGrid::Cell::operator<(const Cell& o) const {
    return std::tie(position.x, position.y, position.z, number) <
           std::tie(o.position.x, o.position.y, o.position.z, o.number);
}

ModelGrid::Layout ModelGrid::LayoutOf(const ModelController& model) const {
    Layout layout;
    for (const auto& handle : model.PartTheModelList) {
        const PartTheModel* part = handle.Get();
        if (part == nullptr) continue;
        auto& cells = layout[part->typePart];
        cells.reserve(part->MarblesList.size());
        for (const MarblesHandle& marble : part->MarblesList) {
            const Marbles* m = marble.Get();
            // An index in cells equals the marble's list position only while no handle before it
            // is empty.
            if (m == nullptr) continue;
            const glm::dvec3 local = glm::dvec3(part->resetVector3) + glm::dvec3(m->GetTransform().LocalPosition());
            // Dividing by the cell size comes before the shift, as origin is in cells: local 1.0
            // with cell 0.5 and origin 3 gives 5. Rounding then removes the small float error of
            // the stored positions.
            const glm::dvec3 grid = local / cell + origin;
            cells.push_back({{static_cast<int>(std::lround(grid.x)), static_cast<int>(std::lround(grid.y)),
                              static_cast<int>(std::lround(grid.z))},
                             m->Number});
        }
    }
    return layout;
}

namespace {

// In Cell order: by place in grid order (linear time when the model is within the per-axis
// bound, as every imported one is), then by number among cells of one place.
void SortCells(std::vector<ModelGrid::Cell>& cells) {
    if (cells.empty()) return;
    glm::ivec3 lo = cells.front().position, hi = lo;
    for (const ModelGrid::Cell& c : cells) {
        lo = glm::min(lo, c.position);
        hi = glm::max(hi, c.position);
    }
    if (!GridOrder::Fits(glm::i64vec3(lo), glm::i64vec3(hi))) {
        std::sort(cells.begin(), cells.end());
        return;
    }
    const GridOrder::Keying keying{glm::i64vec3(lo), glm::i64vec3(hi), 0, 1, 2};
    std::vector<std::uint32_t> keys;
    keys.reserve(cells.size());
    for (const ModelGrid::Cell& c : cells)
        keys.push_back(keying.Key(glm::i64vec3(c.position)));
    std::vector<ModelGrid::Cell> sorted;
    sorted.reserve(cells.size());
    for (const std::uint32_t i : GridOrder::Of(keys))
        sorted.push_back(cells[i]);
    // Keys hold the place alone, so cells sharing one place still have to be ordered by number. A
    // run holds at least its own first cell, so the loop moves on each time.
    for (auto run = sorted.begin(); run != sorted.end();) {
        const auto end =
            std::find_if(run, sorted.end(), [&](const ModelGrid::Cell& c) { return c.position != run->position; });
        std::sort(run, end);
        run = end;
    }
    cells = std::move(sorted);
}

} // namespace

std::string ModelGrid::Fingerprint(const Layout& layout) {
    std::vector<Cell> all;
    for (const auto& [slot, cells] : layout)
        all.insert(all.end(), cells.begin(), cells.end());
    SortCells(all);
    // Relative to the lowest corner, so moving the whole model in its file changes nothing.
    glm::ivec3 lo(0);
    if (!all.empty()) {
        lo = all.front().position;
        for (const Cell& c : all)
            lo = glm::min(lo, c.position);
    }
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    // Feeds the value's four bytes lowest first by shifting, so the hash does not depend on the
    // machine's byte order.
    const auto mix = [&hash](std::int32_t value) {
        for (int i = 0; i < 4; ++i) {
            hash ^= static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
            hash *= 1099511628211ull;
        }
    };
    for (const Cell& c : all) {
        mix(c.position.x - lo.x);
        mix(c.position.y - lo.y);
        mix(c.position.z - lo.z);
        mix(c.number);
    }
    return fmt::format("{:016x}", hash);
}

} // namespace mt
