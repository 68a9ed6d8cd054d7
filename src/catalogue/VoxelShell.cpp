// The shell of a voxel shape: runs of air along the rows of its box, flooded from the outside.
#include "catalogue/VoxelShell.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace mt {

namespace {

// The box of the cells grown by one cell of air on every side, cut into rows along its longest
// axis (`along`); the two other axes (`outer`, `inner`) number the rows. Each row is split by its
// voxels into runs of air; the first and last run of a row hold the padding cells at its ends,
// so they are outside air from the start, and the flood only has runs between voxels to reach.
class AirRows {
public:
    explicit AirRows(std::span<const glm::ivec3> cells) {
        glm::ivec3 lo(std::numeric_limits<int>::max()), hi(std::numeric_limits<int>::min());
        for (const glm::ivec3 c : cells) {
            lo = glm::min(lo, c);
            hi = glm::max(hi, c);
        }
        origin_ = lo - 1;
        const glm::ivec3 size = hi - lo + 3;
        along_ = size.x >= size.y && size.x >= size.z ? 0 : (size.y >= size.z ? 1 : 2);
        outer_ = (along_ + 1) % 3;
        inner_ = (along_ + 2) % 3;
        length_ = size[along_];
        innerRows_ = static_cast<std::size_t>(size[inner_]);
        rows_ = static_cast<std::size_t>(size[outer_]) * innerRows_;
        SplitRows(VoxelsByRow(cells));
    }

    // Marks every run that reaches the outside through face-to-face steps.
    void Flood() {
        std::vector<std::uint32_t> stack;
        for (std::size_t row = 0; row < rows_; ++row) {
            Reach(runFirst_[row], stack);
            Reach(runFirst_[row + 1] - 1, stack);
        }
        while (!stack.empty()) {
            const Run run = runs_[stack.back()];
            stack.pop_back();
            const std::size_t outer = run.row / innerRows_, inner = run.row % innerRows_;
            if (inner > 0) ReachOverlaps(run.row - 1, run, stack);
            if (inner + 1 < innerRows_) ReachOverlaps(run.row + 1, run, stack);
            if (outer > 0) ReachOverlaps(run.row - innerRows_, run, stack);
            if (outer + 1 < rows_ / innerRows_) ReachOverlaps(run.row + innerRows_, run, stack);
        }
    }

    // Whether a face of the voxel at `cell` touches outside air.
    bool Exposed(glm::ivec3 cell) const {
        for (int axis = 0; axis < 3; ++axis)
            for (const int step : {-1, 1}) {
                glm::ivec3 next = cell;
                next[axis] += step;
                if (OutsideAt(next)) return true;
            }
        return false;
    }

private:
    struct Run {
        int lo, hi; // along the row, both ends air
        std::size_t row;
    };

    std::size_t RowOf(glm::ivec3 p) const {
        return static_cast<std::size_t>(p[outer_]) * innerRows_ + static_cast<std::size_t>(p[inner_]);
    }

    // The voxels' places along their rows, row after row and in order within a row: a
    // counting sort by place, then a stable one by row.
    std::vector<int> VoxelsByRow(std::span<const glm::ivec3> cells) {
        std::vector<std::uint32_t> byPlace(static_cast<std::size_t>(length_) + 1, 0);
        for (const glm::ivec3 c : cells)
            ++byPlace[static_cast<std::size_t>((c - origin_)[along_]) + 1];
        for (std::size_t i = 1; i < byPlace.size(); ++i)
            byPlace[i] += byPlace[i - 1];
        std::vector<glm::ivec3> ordered(cells.size());
        for (const glm::ivec3 c : cells)
            ordered[byPlace[static_cast<std::size_t>((c - origin_)[along_])]++] = c - origin_;
        voxelFirst_.assign(rows_ + 1, 0);
        for (const glm::ivec3 p : ordered)
            ++voxelFirst_[RowOf(p) + 1];
        for (std::size_t row = 1; row <= rows_; ++row)
            voxelFirst_[row] += voxelFirst_[row - 1];
        std::vector<std::uint32_t> next(voxelFirst_.begin(), voxelFirst_.end() - 1);
        std::vector<int> places(cells.size());
        for (const glm::ivec3 p : ordered)
            places[next[RowOf(p)]++] = p[along_];
        return places;
    }

    // Each row's runs of air between its voxels, ends included; a place given twice splits nothing.
    void SplitRows(const std::vector<int>& places) {
        runs_.reserve(places.size() + rows_);
        runFirst_.resize(rows_ + 1);
        for (std::size_t row = 0; row < rows_; ++row) {
            runFirst_[row] = static_cast<std::uint32_t>(runs_.size());
            int start = 0;
            for (std::uint32_t v = voxelFirst_[row]; v < voxelFirst_[row + 1]; ++v) {
                const int place = places[v];
                if (place > start) runs_.push_back({start, place - 1, row});
                start = place + 1;
            }
            runs_.push_back({start, length_ - 1, row});
        }
        runFirst_[rows_] = static_cast<std::uint32_t>(runs_.size());
        outside_.assign(runs_.size(), false);
    }

    void Reach(std::uint32_t run, std::vector<std::uint32_t>& stack) {
        if (outside_[run]) return;
        outside_[run] = true;
        stack.push_back(run);
    }

    // The first run of `row` that ends at or after `place`.
    std::uint32_t FirstEndingFrom(std::size_t row, int place) const {
        const auto begin = runs_.begin() + runFirst_[row], end = runs_.begin() + runFirst_[row + 1];
        return static_cast<std::uint32_t>(
            std::partition_point(begin, end, [place](const Run& r) { return r.hi < place; }) - runs_.begin());
    }

    // The runs of a neighbouring row that share a place with `run` share a face with it.
    void ReachOverlaps(std::size_t row, const Run& run, std::vector<std::uint32_t>& stack) {
        for (std::uint32_t r = FirstEndingFrom(row, run.lo); r < runFirst_[row + 1] && runs_[r].lo <= run.hi; ++r)
            Reach(r, stack);
    }

    bool OutsideAt(glm::ivec3 cell) const {
        const glm::ivec3 p = cell - origin_;
        const std::size_t row = RowOf(p);
        const std::uint32_t r = FirstEndingFrom(row, p[along_]);
        return r < runFirst_[row + 1] && runs_[r].lo <= p[along_] && outside_[r];
    }

    glm::ivec3 origin_{0}; // the padded box's lowest corner
    int along_ = 0, outer_ = 1, inner_ = 2;
    int length_ = 0; // cells along a row
    std::size_t innerRows_ = 0, rows_ = 0;
    std::vector<std::uint32_t> voxelFirst_; // per row, where its voxels start in the row order
    std::vector<Run> runs_;                 // row after row, in order along each
    std::vector<std::uint32_t> runFirst_;   // per row, its first run
    std::vector<bool> outside_;             // per run
};

} // namespace

std::vector<bool> VoxelShell::Exposed(std::span<const glm::ivec3> cells) {
    std::vector<bool> exposed(cells.size(), false);
    if (cells.empty()) return exposed;
    AirRows air(cells);
    air.Flood();
    for (std::size_t i = 0; i < cells.size(); ++i)
        exposed[i] = air.Exposed(cells[i]);
    return exposed;
}

} // namespace mt
