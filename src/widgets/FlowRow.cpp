// Centred rows of the shown children.
#include "widgets/FlowRow.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

namespace mt {

// Every late update gathers the active children that have a RectTransform, picks the number of
// rows, and sets each child's anchors, size and position from its index. Nothing is remembered
// between frames, so a child shown or hidden moves its neighbours in the next pass.
void FlowRow::LateUpdate() {
    std::vector<engine::RectTransform*> shown;
    for (engine::Transform* child : GetTransform().Children())
        if (child->GetGameObject().ActiveSelf())
            if (auto* rect = child->GetGameObject().GetComponent<engine::RectTransform>()) shown.push_back(rect);
    const int count = static_cast<int>(shown.size());
    if (count == 0) return;
    const bool wide = engine::Input::ScreenWidth() > engine::Input::ScreenHeight();
    const int perRowMax = std::max(wide && maxPerRowWide > 0 ? maxPerRowWide : maxPerRow, 1);
    const int rows = (count + perRowMax - 1) / perRowMax;
    // Both divisions round up: 7 children with at most 5 a row give 2 rows of up to 4, laid out as
    // 4 and 3.
    const int perRow = (count + rows - 1) / rows;
    const float height = static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
    for (int i = 0; i < count; ++i) {
        const int row = i / perRow, column = i % perRow;
        // The last row may be short, and its width comes from its own count so that it is centred
        // by itself.
        const int inRow = std::min(perRow, count - row * perRow);
        const float width = static_cast<float>(inRow) * cellSize.x + static_cast<float>(inRow - 1) * spacing.x;
        engine::RectTransform& rect = *shown[static_cast<std::size_t>(i)];
        rect.SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
        rect.SetSizeDelta(cellSize);
        rect.SetAnchoredPosition(
            {-width * 0.5f + cellSize.x * 0.5f + static_cast<float>(column) * (cellSize.x + spacing.x),
             height * 0.5f - cellSize.y * 0.5f - static_cast<float>(row) * (cellSize.y + spacing.y)});
    }
}

} // namespace mt
