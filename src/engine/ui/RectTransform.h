// Where a UI element sits in its parent rectangle: anchors, pivot, offset and size.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/UIRect.h"

#include <glm/glm.hpp>

namespace engine {

// Anchors and pivot are fractions of the parent's and the element's own rectangle (0,0 bottom
// left); the anchored position is the pivot's offset from the anchor point, in pixels.
class RectTransform : public Cloneable<RectTransform> {
public:
    glm::vec2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(glm::vec2 position);
    glm::vec2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(glm::vec2 size);
    glm::vec2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(glm::vec2 anchor);
    glm::vec2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(glm::vec2 anchor);
    glm::vec2 Pivot() const { return pivot_; }
    void SetPivot(glm::vec2 pivot);
    // Both anchors at once: equal anchors pin a point, different ones stretch with the parent.
    void SetAnchors(glm::vec2 anchorMin, glm::vec2 anchorMax);

    // Where the element lies inside its parent's rectangle, in the parent's units: the anchors
    // span a part of the parent, the size delta grows that span, and the anchored position moves
    // the pivot away from the anchors' own pivot point.
    UIRect ComputeRect(const UIRect& parent) const;

private:
    glm::vec2 anchoredPosition_{0.0f};
    glm::vec2 sizeDelta_{100.0f, 100.0f};
    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
};

} // namespace engine
