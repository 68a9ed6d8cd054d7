// The neighbour grid: cells of the reach's size, and the pull away from the marbles close by.
#include "view/MarbleNeighbours.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace mt {

namespace {
// Below this share of the pull one lone neighbour at half the reach would give, the neighbours
// cancel out.
constexpr float kExposedShare = 0.5f;
} // namespace

MarbleNeighbours::MarbleNeighbours(const std::vector<glm::vec3>& positions, float reach)
    : reach_(std::max(reach, 1e-4f)) {
    for (const glm::vec3& p : positions) {
        cells_[KeyOf(CellOf(p))].push_back(p);
        middle_ += p;
    }
    if (!positions.empty()) middle_ /= static_cast<float>(positions.size());
}

glm::ivec3 MarbleNeighbours::CellOf(glm::vec3 p) const { return glm::ivec3(glm::floor(p / reach_)); }

std::int64_t MarbleNeighbours::KeyOf(glm::ivec3 cell) const {
    constexpr std::int64_t kSpan = 1 << 20;
    return ((static_cast<std::int64_t>(cell.x) + kSpan / 2) * kSpan + (cell.y + kSpan / 2)) * kSpan +
           (cell.z + kSpan / 2);
}

MarbleNeighbours::Facing MarbleNeighbours::FacingOf(glm::vec3 at) const {
    glm::vec3 away(0.0f);
    const glm::ivec3 centre = CellOf(at);
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dz = -1; dz <= 1; ++dz) {
                const auto it = cells_.find(KeyOf(centre + glm::ivec3(dx, dy, dz)));
                if (it == cells_.end()) continue;
                for (const glm::vec3& p : it->second) {
                    const glm::vec3 d = at - p;
                    const float length = glm::length(d);
                    if (length > 0.0f && length < reach_) away += d / (length * length);
                }
            }
    Facing facing;
    facing.exposed = glm::length(away) * reach_ * 0.5f >= kExposedShare;
    if (facing.exposed) facing.outward = glm::normalize(away);
    else if (glm::length(at - middle_) > 0.0f) facing.outward = glm::normalize(at - middle_);
    return facing;
}

} // namespace mt
