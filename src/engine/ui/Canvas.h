// The root of a UI tree: lays it out on the whole screen at a scale that follows the window.
#pragma once

#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

namespace engine {

// Layout units are reference pixels of a portrait 720x1280 screen; the canvas scales them to
// the window, blending between matching its width and its height (0 width, 1 height) in log
// space (so at 0.5 a window twice as wide and half as tall keeps scale 1). Canvases draw by
// render mode (background canvases behind the 3D scene, overlay canvases in front), then by
// sorting order, then in the order they were enabled; within a canvas, in hierarchy order.
// Background canvases never take the pointer: they lie behind the model.
class Canvas : public Cloneable<Canvas> {
public:
    enum class RenderMode { Background, Overlay };

    RenderMode renderMode = RenderMode::Overlay;
    int sortingOrder = 0;
    glm::vec2 referenceResolution{720.0f, 1280.0f};
    float matchWidthOrHeight = 0.5f;

    // Screen pixels per reference pixel.
    float ScaleFactor(glm::vec2 screenSize) const;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
