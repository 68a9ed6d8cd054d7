// A colour picker control: its current colour and the handlers told when the player changes it.
#pragma once

#include "engine/input/IPointerHandler.h"
#include "engine/ui/Graphic.h"

#include <glm/vec4.hpp>

#include <functional>
#include <vector>

namespace engine {

// The picking itself (a saturation-value square and a hue bar) is drawn and driven by the
// platform's UI backend inside the control's rectangle, while a press that went down on the
// control is held; headless the colour changes only through SetCurrentColor.
class ColorPicker : public Cloneable<ColorPicker, Graphic>, public IPointerHandler {
public:
    // Red, green, blue, alpha in 0 to 1.
    glm::vec4 CurrentColor() const { return current_; }
    // The handlers run, in the order they were added, when the colour changes.
    void SetCurrentColor(glm::vec4 color);
    void SetCurrentColorWithoutNotify(glm::vec4 color);
    void AddColorChangedListener(std::function<void(glm::vec4)> handler);

    // A press went down on the control and is still held: the backend lets the picker follow it.
    bool IsPressed() const { return pressed_; }

    void OnPointerDown(const PointerEventData&) override { pressed_ = true; }
    void OnPointerUp(const PointerEventData&) override { pressed_ = false; }
    void OnDisable() override { pressed_ = false; }
    std::unique_ptr<Component> Clone() const override;

private:
    glm::vec4 current_{1.0f};
    std::vector<std::function<void(glm::vec4)>> onColorChanged_;
    bool pressed_ = false;
};

} // namespace engine
