// A group's marbles split into small bricks of neighbours, so that a hidden brick is settled at once.
#pragma once

#include "platform/desktop/MarbleBatches.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// A brick's marbles are close together, so a box around their centres, grown by the largest
// radius, holds every one of them: where what is drawn already hides that box, it hides all of
// the brick's marbles. Only shown marbles (radius above 0) are in a brick.
class MarbleBricks {
public:
    struct Brick {
        std::uint32_t first = 0; // where the brick's marbles start in Members()
        std::uint32_t count = 0;
        glm::vec3 lo{0.0f}; // the box of the marbles' centres
        glm::vec3 hi{0.0f};
        float radius = 0.0f; // the largest marble's
    };

    // Splits the shown instances in halves across their longest side until no brick holds more
    // than `most`.
    void Build(const std::vector<MarbleInstance>& instances, std::size_t most);

    const std::vector<Brick>& Bricks() const { return bricks_; }
    // Indices into the instances, brick after brick.
    const std::vector<std::uint32_t>& Members() const { return members_; }

private:
    void Split(const std::vector<MarbleInstance>& instances, std::uint32_t first, std::uint32_t count,
               std::size_t most);
    Brick BrickOf(const std::vector<MarbleInstance>& instances, std::uint32_t first, std::uint32_t count) const;

    std::vector<Brick> bricks_;
    std::vector<std::uint32_t> members_;
};

} // namespace platform
