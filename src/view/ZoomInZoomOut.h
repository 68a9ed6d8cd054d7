// Two-finger pinch zoom of the colouring screen, through the camera's field of view.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

namespace engine {
class Camera;
}

namespace mt {

// Works every frame while exactly two touches are down and the play controller is not paused;
// the field of view stays within 10 to 60 degrees.
class ZoomInZoomOut : public engine::Cloneable<ZoomInZoomOut> {
public:
    static constexpr float kMinFieldOfView = 10.0f;
    static constexpr float kMaxFieldOfView = 60.0f;

    engine::Handle<engine::Camera> mainCamera;
    float touchesPrevPosDifference = 0.0f;
    float touchesCurPosDifference = 0.0f;
    float zoomModifier = 0.0f;
    glm::vec2 firstTouchPrevPos{0.0f};
    glm::vec2 secondTouchPrevPos{0.0f};
    float zoomModifierSpeed = 0.1f; // degrees per pixel of relative finger movement

    void Update() override;

private:
    void Zoom();
};

} // namespace mt
