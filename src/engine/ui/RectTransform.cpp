// Rect transform settings and the layout of one element inside its parent.
#include "engine/ui/RectTransform.h"

namespace engine {

// Stores the layout settings and resolves them against a parent rectangle; the setters only store,
// so a change shows at the next ComputeRect.
void RectTransform::SetAnchoredPosition(glm::vec2 position) { anchoredPosition_ = position; }
void RectTransform::SetSizeDelta(glm::vec2 size) { sizeDelta_ = size; }
void RectTransform::SetAnchorMin(glm::vec2 anchor) { anchorMin_ = anchor; }
void RectTransform::SetAnchorMax(glm::vec2 anchor) { anchorMax_ = anchor; }
void RectTransform::SetPivot(glm::vec2 pivot) { pivot_ = pivot; }

void RectTransform::SetAnchors(glm::vec2 anchorMin, glm::vec2 anchorMax) {
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
}

UIRect RectTransform::ComputeRect(const UIRect& parent) const {
    const glm::vec2 lowAnchor = parent.At(anchorMin_);
    const glm::vec2 highAnchor = parent.At(anchorMax_);
    // Equal anchors make the span zero, leaving sizeDelta as the whole size.
    const glm::vec2 size = highAnchor - lowAnchor + sizeDelta_;
    const glm::vec2 pivotPoint = lowAnchor + (highAnchor - lowAnchor) * pivot_ + anchoredPosition_;
    // With the default settings in a 720x1280 parent at the origin, the pivot point is (360, 640)
    // and the low corner (310, 590).
    return {pivotPoint - size * pivot_, size};
}

} // namespace engine
