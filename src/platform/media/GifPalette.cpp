// Median-cut colour table from sample pictures and the nearest-entry table.
#include "platform/media/GifPalette.h"

#include <algorithm>
#include <limits>

namespace platform {

namespace {

// A five-bit-per-channel cell of colour space and what the samples put in it.
struct Cell {
    // Reduces sample pictures to a limited colour table and precomputes which entry suits each
    // coarse colour. FromSamples counts pixels into 32 x 32 x 32 cells, gathers the occupied ones
    // in one Box and keeps splitting boxes with SplitOff; each final box gives one colour through
    // Mean. BuildLookup then needs those finished colours to fill its table. Boxes hold pointers
    // into the cell array, so that array must neither move nor resize while they are in use.
    std::uint64_t count = 0;
    // Sums of the full 8-bit values, so a mean keeps the precision that the 5-bit key drops.
    std::array<std::uint64_t, 3> sum{};
    std::array<int, 3> key{};
};

// A box of cells; split at the median of its longest side until there are enough.
struct Box {
    std::vector<const Cell*> cells;
    std::uint64_t count = 0;
    int longest = 0; // channel
    int range = 0;
    void Measure() {
        std::array<int, 3> low{31, 31, 31}, high{0, 0, 0};
        count = 0;
        for (const Cell* c : cells) {
            count += c->count;
            for (int k = 0; k < 3; ++k) {
                low[static_cast<std::size_t>(k)] =
                    std::min(low[static_cast<std::size_t>(k)], c->key[static_cast<std::size_t>(k)]);
                high[static_cast<std::size_t>(k)] =
                    std::max(high[static_cast<std::size_t>(k)], c->key[static_cast<std::size_t>(k)]);
            }
        }
        // Starting below 0 lets a box with a single cell still get range 0 and a valid channel; on
        // a tie the lower channel wins.
        range = -1;
        for (int k = 0; k < 3; ++k)
            if (high[static_cast<std::size_t>(k)] - low[static_cast<std::size_t>(k)] > range) {
                range = high[static_cast<std::size_t>(k)] - low[static_cast<std::size_t>(k)];
                longest = k;
            }
    }
    std::array<std::uint8_t, 3> Mean() const {
        std::array<std::uint64_t, 3> sum{};
        for (const Cell* c : cells)
            for (std::size_t k = 0; k < 3; ++k)
                sum[k] += c->sum[k];
        std::array<std::uint8_t, 3> out{};
        // Adding half the count rounds to the nearest value: a sum of 500 over 3 pixels gives 501
        // / 3 = 167.
        for (std::size_t k = 0; k < 3; ++k)
            out[k] = static_cast<std::uint8_t>((sum[k] + count / 2) / std::max<std::uint64_t>(count, 1));
        return out;
    }
};

// Sorts the cells along the longest channel and cuts where half the pixels, not half the cells,
// have been passed. Needs at least two cells; both halves then get one or more. Counts of 5, 1 and
// 1 are cut after the first cell, since 5 * 2 >= 7.
Box SplitOff(Box& box) {
    const auto channel = static_cast<std::size_t>(box.longest);
    std::sort(box.cells.begin(), box.cells.end(),
              [channel](const Cell* a, const Cell* b) { return a->key[channel] < b->key[channel]; });
    std::uint64_t seen = 0;
    std::size_t at = 1;
    for (; at < box.cells.size(); ++at) {
        seen += box.cells[at - 1]->count;
        if (seen * 2 >= box.count) break;
    }
    // When the last cell outweighs the rest the loop runs to the end; this keeps that cell for the
    // other half. Counts of 1, 1 and 10 are cut after the second.
    at = std::min(at, box.cells.size() - 1);
    Box other;
    other.cells.assign(box.cells.begin() + static_cast<std::ptrdiff_t>(at), box.cells.end());
    box.cells.resize(at);
    box.Measure();
    other.Measure();
    return other;
}

} // namespace

GifPalette GifPalette::FromSamples(const std::vector<const std::vector<std::uint8_t>*>& samples) {
    std::vector<Cell> cells(32 * 32 * 32);
    for (const std::vector<std::uint8_t>* rgba : samples)
        for (std::size_t i = 0; i + 3 < rgba->size(); i += 4) {
            const std::uint8_t r = (*rgba)[i], g = (*rgba)[i + 1], b = (*rgba)[i + 2];
            // Packs the top five bits of each channel: 200, 100, 50 become 25, 12, 6, and the
            // index is 25 * 1024 + 12 * 32 + 6 = 25990. Alpha is ignored.
            Cell& cell = cells[static_cast<std::size_t>((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3))];
            ++cell.count;
            cell.sum[0] += r;
            cell.sum[1] += g;
            cell.sum[2] += b;
        }
    Box all;
    for (std::size_t key = 0; key < cells.size(); ++key) {
        cells[key].key = {static_cast<int>(key >> 10) & 31, static_cast<int>(key >> 5) & 31,
                          static_cast<int>(key) & 31};
        if (cells[key].count > 0) all.cells.push_back(&cells[key]);
    }
    GifPalette palette;
    std::vector<Box> boxes;
    if (!all.cells.empty()) {
        all.Measure();
        boxes.push_back(std::move(all));
    }
    // The box that most pixels would be told apart by splitting goes first.
    while (static_cast<int>(boxes.size()) < kEntries - 1) {
        // The score is pixels times range, so 300 pixels over a range of 10 go before 1000 over a
        // range of 2. A single cell scores 0, as it cannot be split.
        auto widest = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
            return (a.cells.size() > 1 ? a.count * static_cast<std::uint64_t>(a.range) : 0) <
                   (b.cells.size() > 1 ? b.count * static_cast<std::uint64_t>(b.range) : 0);
        });
        // Ends early when each box is down to one cell, or when the samples held no pixels and
        // there is no box at all.
        if (widest == boxes.end() || widest->cells.size() < 2) break;
        Box other = SplitOff(*widest);
        // Adding a box may reallocate the vector and invalidate `widest`, which is why it is
        // looked up afresh each round.
        boxes.push_back(std::move(other));
    }
    // At least one entry is declared even without samples, so the lookup has something to point
    // at. The loop's limit leaves the last of the kEntries free of sample colours.
    palette.size_ = std::max(static_cast<int>(boxes.size()), 1);
    for (std::size_t i = 0; i < boxes.size(); ++i)
        palette.colors_[i] = boxes[i].Mean();
    palette.BuildLookup();
    return palette;
}

void GifPalette::BuildLookup() {
    lookup_.assign(32 * 32 * 32, 0);
    for (int key = 0; key < 32 * 32 * 32; ++key) {
        // Each cell is judged by its centre: red 200 to 207 share cell 25, whose centre is 25 * 8
        // + 4 = 204.
        const int r = ((key >> 10) & 31) * 8 + 4, g = ((key >> 5) & 31) * 8 + 4, b = (key & 31) * 8 + 4;
        int best = 0;
        int bestDistance = std::numeric_limits<int>::max();
        for (int i = 0; i < size_; ++i) {
            const auto& c = colors_[static_cast<std::size_t>(i)];
            const int dr = r - c[0], dg = g - c[1], db = b - c[2];
            const int distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db; // green counts most to the eye
            // The strict comparison gives ties to the lower index. Distances stay at or below 9 *
            // 255 * 255 = 585225, well within an int.
            if (distance < bestDistance) {
                bestDistance = distance;
                best = i;
            }
        }
        lookup_[static_cast<std::size_t>(key)] = static_cast<std::uint8_t>(best);
    }
}

} // namespace platform
