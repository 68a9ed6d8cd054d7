// A camera component: how the scene is viewed from its object (drawing lives with the renderer).
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class Camera : public Cloneable<Camera> {
public:
    // Vertical field of view in degrees.
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);

private:
    float fieldOfView_ = 60.0f;
};

} // namespace engine
