// Canvas scaling and its place in the world's list of canvases.
#include "engine/ui/Canvas.h"

#include "engine/scene/World.h"
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Turns a window size into a UI scale, and joins or leaves the world's UISystem as the canvas is
// enabled or disabled.
float Canvas::ScaleFactor(glm::vec2 screenSize) const {
    // The floors of 1 keep the division and logarithms finite for a zero-sized window.
    const glm::vec2 ratio = glm::max(screenSize, glm::vec2(1.0f)) / glm::max(referenceResolution, glm::vec2(1.0f));
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // A 1440x1280 window at match 0.5 gives ratios 2 and 1, so about 1.41.
    return std::exp2(std::log2(ratio.x) * (1.0f - match) + std::log2(ratio.y) * match);
}

void Canvas::OnEnable() { World::Current().GetService<UISystem>().Add(*this); }

void Canvas::OnDisable() {
    if (UISystem* ui = World::Current().FindService<UISystem>()) ui->Remove(*this);
}

} // namespace engine
