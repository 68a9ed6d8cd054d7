// Camera rig moves: following a part's height and returning to rest.
#include "view/CameraFollow.h"

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace mt {

void CameraFollow::MoveCameraFollowPart(float y) {
    if (engine::Camera* camera = Camera.Get()) engine::Tweens::Move(camera->GetTransform(), FollowTarget(y), kMoveSeconds).Detach();
}

void CameraFollow::ResetDefault() {
    engine::Transform& rig = GetTransform();
    rig.SetPosition(Vec3Reset);
    engine::Tweens::LocalMove(rig, Vec3Reset, kMoveSeconds).Detach();
}

} // namespace mt
