// Lays the shown children of its object out in centred rows: the colour buckets.
#pragma once

#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

namespace mt {

// Children that are hidden take no place. Up to maxPerRow a row; when more are shown they are
// spread evenly over as few rows as that allows, the first row the fuller one.
class FlowRow : public engine::Component {
public:
    int maxPerRow = 5;
    int maxPerRowWide = 0; // on a landscape screen, when above 0
    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{26.0f, 22.0f};

    void LateUpdate() override;
};

} // namespace mt
