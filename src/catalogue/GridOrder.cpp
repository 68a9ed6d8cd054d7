// Grid keys and their stable order: two counting passes of 12 bits.
#include "catalogue/GridOrder.h"

#include <array>

namespace mt {

// Packs a cell's offsets into a 24-bit key, eight bits an axis, and sorts such keys without
// comparing them. Offsets of 256 or more would spill into the next axis, so Fits has to hold
// before Key is used.
std::uint32_t GridOrder::Keying::Key(glm::i64vec3 cell) const {
    const auto along = [&](int axis) {
        return static_cast<std::uint32_t>(axis == descending ? hi[axis] - cell[axis] : cell[axis] - lo[axis]);
    };
    return along(major) << 16 | along(middle) << 8 | along(minor);
}

bool GridOrder::Fits(glm::i64vec3 lo, glm::i64vec3 hi) {
    for (int axis = 0; axis < 3; ++axis)
        if (hi[axis] - lo[axis] >= kMaxAxis) return false;
    return true;
}

std::vector<std::uint32_t> GridOrder::Of(const std::vector<std::uint32_t>& keys) {
    constexpr int kBits = 12;
    constexpr std::uint32_t kMask = (1u << kBits) - 1;
    std::vector<std::uint32_t> order(keys.size()), next(keys.size());
    for (std::uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Low digit first: the second pass walks the order the first one left, so keys with equal high
    // bits stay sorted by their low bits.
    for (const int shift : {0, kBits}) {
        std::array<std::uint32_t, (1u << kBits) + 1> start{};
        // Counting one slot up makes start[d] the first place for digit d after summing: digits 2,
        // 0, 2 give start[2] = 1.
        for (const std::uint32_t key : keys)
            ++start[(key >> shift & kMask) + 1];
        for (std::size_t d = 1; d < start.size(); ++d)
            start[d] += start[d - 1];
        for (const std::uint32_t i : order)
            next[start[keys[i] >> shift & kMask]++] = i;
        order.swap(next);
    }
    return order;
}

} // namespace mt
