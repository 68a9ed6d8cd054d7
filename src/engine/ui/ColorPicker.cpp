// Colour picker state and its change handlers.
#include "engine/ui/ColorPicker.h"

#include <algorithm>

namespace engine {

void ColorPicker::SetCurrentColor(glm::vec4 color) {
    const glm::vec4 clamped = glm::clamp(color, glm::vec4(0.0f), glm::vec4(1.0f));
    if (clamped == current_) return;
    current_ = clamped;
    // A handler may add handlers; those only hear later changes.
    const std::size_t count = onColorChanged_.size();
    for (std::size_t i = 0; i < count; ++i)
        onColorChanged_[i](current_);
}

void ColorPicker::SetCurrentColorWithoutNotify(glm::vec4 color) {
    current_ = glm::clamp(color, glm::vec4(0.0f), glm::vec4(1.0f));
}

void ColorPicker::AddColorChangedListener(std::function<void(glm::vec4)> handler) {
    onColorChanged_.push_back(std::move(handler));
}

std::unique_ptr<Component> ColorPicker::Clone() const {
    // Handlers are wired by the screen that owns the copy.
    auto copy = std::make_unique<ColorPicker>(*this);
    copy->onColorChanged_.clear();
    copy->pressed_ = false;
    return copy;
}

} // namespace engine
