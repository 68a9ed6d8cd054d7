// The part of the screen the model may fill: below the top bar, above the bucket row, between the side controls.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/UIRect.h"

#include <glm/vec2.hpp>

#include <vector>

namespace engine {
class GameObject;
}

namespace mt {

// Lives on the HUD's canvas object. Measured every time from where the HUD's controls are drawn, so it follows the
// window's shape and any layout: controls that are hidden take no room.
class ViewArea : public engine::Cloneable<ViewArea> {
public:
    // Screen pixels kept between the model and the controls, at the canvas's reference scale.
    static constexpr float kMargin = 14.0f;

    std::vector<engine::Handle<engine::GameObject>> above;    // the area lies below these
    std::vector<engine::Handle<engine::GameObject>> below;    // and above these while colouring
    std::vector<engine::Handle<engine::GameObject>> belowWin; // or above these on the finished view
    std::vector<engine::Handle<engine::GameObject>> beside;   // and clear of these on both sides

    // The free area in screen pixels from the bottom left, for a screen of this size; the whole
    // screen less the margins when no control is laid out.
    engine::UIRect Free(glm::vec2 screen, bool finished) const;
};

} // namespace mt
