// Slider value, range, pointer dragging, the fill and handle it moves, and change handlers.
#include "engine/ui/Slider.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Keeps a slider's value inside its range and shows it through the anchors of the fill and handle
// rects. A press or drag becomes a fraction of the slider's screen rectangle, then a value that
// goes through the same setter as one set from code. Assign clamps, stores and redraws, and its
// result decides whether handlers run, so they always start after the value and visuals are
// updated.
void Slider::SetValue(float value) {
    if (!Assign(value)) return;
    // A handler may add handlers; those only hear later changes.
    const std::size_t count = onValueChanged_.size();
    for (std::size_t i = 0; i < count; ++i)
        onValueChanged_[i](value_);
}

void Slider::SetValueWithoutNotify(float value) { Assign(value); }

bool Slider::Assign(float value) {
    const float clamped = Clamp(value);
    // Compared after clamping, so pushing past an end already reached is no change: at 1 in a 0 to
    // 1 range, setting 5 gives 1 again.
    if (clamped == value_) return false;
    value_ = clamped;
    UpdateVisuals();
    return true;
}

float Slider::Clamp(float value) const {
    const float clamped = std::clamp(value, minValue_, maxValue_);
    return wholeNumbers ? std::round(clamped) : clamped;
}

void Slider::SetRange(float minValue, float maxValue) {
    minValue_ = minValue;
    maxValue_ = std::max(minValue, maxValue);
    // Fits the old value to the new range without calling the handlers, even if it moves.
    value_ = Clamp(value_);
    UpdateVisuals();
}

void Slider::AddValueChangedListener(std::function<void(float)> handler) {
    onValueChanged_.push_back(std::move(handler));
}

float Slider::NormalizedValue() const {
    const float span = maxValue_ - minValue_;
    return span > 0.0f ? (value_ - minValue_) / span : 0.0f;
}

void Slider::OnCloned(const CloneMap& map) {
    fillRect = map.Remap(fillRect);
    handleRect = map.Remap(handleRect);
}

void Slider::SetFromPointer(glm::vec2 screenPos) {
    if (!interactable || !IsActiveAndEnabled()) return;
    const std::optional<UIRect> rect = UISystem::Current().ScreenRectOf(GetGameObject());
    if (!rect) return;
    const int axis = Vertical() ? 1 : 0;
    if (rect->size[axis] <= 0.0f) return;
    float t = std::clamp((screenPos[axis] - rect->min[axis]) / rect->size[axis], 0.0f, 1.0f);
    // With a rect starting at 100 and 200 wide, a pointer at 250 gives 0.75, or 0.25 when
    // reversed.
    if (Reversed()) t = 1.0f - t;
    SetValue(minValue_ + t * (maxValue_ - minValue_));
}

void Slider::UpdateVisuals() {
    const int axis = Vertical() ? 1 : 0;
    const float t = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        glm::vec2 low(0.0f), high(1.0f);
        if (Reversed()) low[axis] = 1.0f - t;
        else high[axis] = t;
        fill->SetAnchors(low, high);
    }
    if (RectTransform* handle = handleRect.Get()) {
        glm::vec2 low(0.0f), high(1.0f);
        // Equal anchors along the axis make the handle follow a point, while across it they span
        // the whole parent.
        low[axis] = high[axis] = Reversed() ? 1.0f - t : t;
        handle->SetAnchors(low, high);
    }
}

} // namespace engine
