// A camera component: how the scene is viewed from its object (drawing lives with the renderer).
#pragma once

#include "engine/scene/Component.h"

#include <glm/vec4.hpp>

namespace engine {

class Camera : public Cloneable<Camera> {
public:
    // Distances from the camera along its forward axis, in world units, between which it sees.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // What the screen shows where nothing is drawn (a dark slate blue unless the scene sets its own).
    glm::vec4 backgroundColor{49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 1.0f};

    // Vertical field of view in degrees.
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);

private:
    float fieldOfView_ = 60.0f;
};

} // namespace engine
