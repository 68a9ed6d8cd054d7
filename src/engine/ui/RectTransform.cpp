// Rect transform settings.
#include "engine/ui/RectTransform.h"

namespace engine {

void RectTransform::SetAnchoredPosition(glm::vec2 position) { anchoredPosition_ = position; }
void RectTransform::SetSizeDelta(glm::vec2 size) { sizeDelta_ = size; }
void RectTransform::SetAnchorMin(glm::vec2 anchor) { anchorMin_ = anchor; }
void RectTransform::SetAnchorMax(glm::vec2 anchor) { anchorMax_ = anchor; }
void RectTransform::SetPivot(glm::vec2 pivot) { pivot_ = pivot; }

} // namespace engine
