// On an own model's tile: a long press or a right click asks whether to delete the model.
#pragma once

#include "core/TypeModel.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

#include <functional>

namespace engine {
class Button;
}

namespace mt {

class OwnModelTileHold : public engine::Cloneable<OwnModelTileHold> {
public:
    static constexpr double kHoldSeconds = 0.6;
    static constexpr float kStillPixels = 10.0f; // the grid's drag threshold

    engine::Handle<engine::Button> button; // the tile's tap target
    std::function<void()> onHold;          // shows the confirmation

    void Update() override;

private:
    double heldFor_ = 0.0;
    bool pressing_ = false;
    glm::vec2 pressAt_{0.0f};
    bool fired_ = false; // until the press ends, so its release opens nothing
};

} // namespace mt
