// Splitting a group's marbles into bricks by halves across the longest side of their box.
#include "platform/desktop/MarbleBricks.h"

#include <glm/common.hpp>

#include <algorithm>
#include <limits>

namespace platform {

// Starts over on each call. The list of shown marbles must be complete before Split runs, since
// bricks are ranges of it.
void MarbleBricks::Build(const std::vector<MarbleInstance>& instances, std::size_t most) {
    bricks_.clear();
    members_.clear();
    for (std::uint32_t i = 0; i < instances.size(); ++i)
        if (instances[i].centerRadius.w > 0.0f) members_.push_back(i);
    // At least 1: with a limit of 0, a single marble would split into 0 and 1 without end.
    if (!members_.empty())
        Split(instances, 0, static_cast<std::uint32_t>(members_.size()), std::max<std::size_t>(most, 1));
}

MarbleBricks::Brick MarbleBricks::BrickOf(const std::vector<MarbleInstance>& instances, std::uint32_t first,
                                          std::uint32_t count) const {
    Brick brick{first, count, glm::vec3(std::numeric_limits<float>::max()),
                glm::vec3(-std::numeric_limits<float>::max()), 0.0f};
    for (std::uint32_t k = first; k < first + count; ++k) {
        const glm::vec4& c = instances[members_[k]].centerRadius;
        brick.lo = glm::min(brick.lo, glm::vec3(c));
        brick.hi = glm::max(brick.hi, glm::vec3(c));
        brick.radius = std::max(brick.radius, c.w);
    }
    return brick;
}

void MarbleBricks::Split(const std::vector<MarbleInstance>& instances, std::uint32_t first, std::uint32_t count,
                         std::size_t most) {
    const Brick brick = BrickOf(instances, first, count);
    if (count <= most) {
        bricks_.push_back(brick);
        return;
    }
    const glm::vec3 size = brick.hi - brick.lo;
    const int axis = size.x >= size.y && size.x >= size.z ? 0 : (size.y >= size.z ? 1 : 2);
    // Halves by count, so marbles with equal centres still part. With 10 marbles and most = 4: 5
    // and 5, then 2, 3, 2 and 3, four bricks in all.
    const std::uint32_t half = count / 2;
    const auto begin = members_.begin() + first;
    // Only the median has to fall into place, which is cheaper than a full sort. The reordering
    // stays within this range, so bricks already stored elsewhere keep the right members.
    std::nth_element(begin, begin + half, begin + count, [&](std::uint32_t a, std::uint32_t b) {
        return instances[a].centerRadius[axis] < instances[b].centerRadius[axis];
    });
    Split(instances, first, half, most);
    Split(instances, first + half, count - half, most);
}

} // namespace platform
