// The selection screen's scroll area: lays its tiles out in a grid of two or three columns and scrolls them.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

namespace engine {
class GameObject;
class RectTransform;
} // namespace engine

namespace mt {

// Lives on the viewport; `content` is the object the tiles are made under, pinned to the
// viewport's top. Three columns when they fit the viewport's width, else two. A press that
// went down on a tile (or the gaps) and travels past the drag threshold scrolls the grid and,
// as a drag, no longer counts as a tap; the wheel scrolls too. The grid glides a little after
// a flick and never leaves its ends.
class ScrollGrid : public engine::Component {
public:
    static constexpr float kDragThreshold = 10.0f; // screen pixels, as the pointer events count a drag
    static constexpr float kWheelStep = 90.0f;     // reference pixels per notch

    engine::Handle<engine::GameObject> content;
    // A child of the content laid out as a title across the whole row, starting a new row.
    engine::Handle<engine::GameObject> heading;
    float headingHeight = 64.0f;
    glm::vec2 cellSize{210.0f, 268.0f};
    glm::vec2 spacing{18.0f, 22.0f};
    float padding = 16.0f; // above the first row and below the last

    void LateUpdate() override;

    float ScrollOffset() const { return offset_; }
    float MaxOffset() const { return maxOffset_; }
    int Columns() const { return columns_; }

private:
    void TrackPointer(float scale);
    bool PressedOnGrid(glm::vec2 screenPos) const;
    void Arrange(glm::vec2 viewport);
    float CanvasScale() const;

    float offset_ = 0.0f;
    float maxOffset_ = 0.0f;
    float velocity_ = 0.0f; // reference pixels per second
    int columns_ = 3;
    bool tracking_ = false;
    bool dragging_ = false;
    glm::vec2 pressAt_{0.0f};
};

} // namespace mt
