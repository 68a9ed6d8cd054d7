// Stable orders by a voxel's place in a grid of at most 256 cells an axis, found in linear time.
#pragma once

#include <glm/gtc/type_precision.hpp>

#include <cstdint>
#include <vector>

namespace mt {

// Importing and preparing a model orders hundreds of thousands of voxels by place; a place in a
// box of at most 256 cells an axis is a 24-bit key, and two counting passes over 12 bits each
// order them with no comparison at all.
class GridOrder {
public:
    static constexpr int kMaxAxis = 256;

    // The key of `cell` in a box from `lo`: `major` axis first, then `middle`, then `minor`;
    // an axis given as `descending` counts from `hi` down.
    struct Keying {
        glm::i64vec3 lo, hi;
        int major, middle, minor;
        int descending = -1; // an axis, or -1 for none
        std::uint32_t Key(glm::i64vec3 cell) const;
    };

    // Whether a box from lo to hi (both in it) is small enough for its places to be keys.
    static bool Fits(glm::i64vec3 lo, glm::i64vec3 hi);
    // The indices of `keys` (each below 2^24) by key; equal keys stay in index order.
    static std::vector<std::uint32_t> Of(const std::vector<std::uint32_t>& keys);
};

} // namespace mt
