// The camera rig of the colouring screen: it glides up and down to the part being coloured.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

namespace engine {
class Camera;
}

namespace mt {

class CameraFollow : public engine::Cloneable<CameraFollow> {
public:
    static constexpr float kMoveSeconds = 0.5f;

    glm::vec3 OffSet{0.0f};    // the rig's target is (OffSet.x, height + OffSet.y, OffSet.z)
    glm::vec3 Vec3Reset{0.0f}; // the rig's rest position
    engine::Handle<engine::Camera> Camera;

    // Glides the carried camera's own transform to the followed height y (0.5 s, world space).
    void MoveCameraFollowPart(float y);
    // Puts the rig at its rest position at once, then tweens its local position there (0.5 s).
    void ResetDefault();

    // Where the rig goes to follow the height y.
    glm::vec3 FollowTarget(float y) const { return {OffSet.x, OffSet.y + y, OffSet.z}; }
};

} // namespace mt
