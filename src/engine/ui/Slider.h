// A slider control: a value within a range, dragged by the pointer, and the handlers told when it changes.
#pragma once

#include "engine/core/Handle.h"
#include "engine/input/IPointerHandler.h"
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

#include <functional>
#include <vector>

namespace engine {

class RectTransform;

// Laid out from two child rects: a fill rect whose far anchor and a handle rect
// whose anchors follow the value along the slider's direction, both inside the slider's own
// rectangle (or an area below it). Pressing or dragging on the slider sets the value from the
// pointer's place along its rectangle.
class Slider : public Cloneable<Slider>, public IPointerHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    bool interactable = true;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;

    float Value() const { return value_; }
    // Clamped to the range (and rounded with wholeNumbers); the handlers run, in the order they
    // were added, when the value changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float MinValue() const { return minValue_; }
    float MaxValue() const { return maxValue_; }
    // The value is clamped into the new range.
    void SetRange(float minValue, float maxValue);
    void AddValueChangedListener(std::function<void(float)> handler);
    // Where the value lies in the range, 0 to 1.
    float NormalizedValue() const;

    void OnEnable() override { UpdateVisuals(); }
    void OnCloned(const CloneMap& map) override;
    void OnPointerDown(const PointerEventData& e) override { SetFromPointer(e.position); }
    void OnDrag(const PointerEventData& e) override { SetFromPointer(e.position); }

private:
    float Clamp(float value) const;
    bool Assign(float value);
    void SetFromPointer(glm::vec2 screenPos);
    void UpdateVisuals();
    bool Vertical() const { return direction == Direction::BottomToTop || direction == Direction::TopToBottom; }
    bool Reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

    float value_ = 0.0f;
    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    std::vector<std::function<void(float)>> onValueChanged_;
};

} // namespace engine
