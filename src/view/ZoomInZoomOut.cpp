// Pinch zoom: the change of the fingers' distance turns into a change of the field of view.
#include "view/ZoomInZoomOut.h"

#include "core/GamePlayController.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "view/CameraFollow.h"

#include <glm/glm.hpp>

#include <algorithm>

namespace mt {

void ZoomInZoomOut::Update() {
    if (engine::Input::TouchCount() != 2) return;
    GamePlayController* play = GamePlayController::I();
    if (play == nullptr || play->isPause) return;
    engine::Log::Info("da vao Zoom In Zoom Out");
    play->ChageTuTRotateToOriginalPosition();
    Zoom();
}

void ZoomInZoomOut::Zoom() {
    const engine::Touch first = engine::Input::GetTouch(0);
    const engine::Touch second = engine::Input::GetTouch(1);
    firstTouchPrevPos = first.position - first.deltaPosition;
    secondTouchPrevPos = second.position - second.deltaPosition;
    touchesPrevPosDifference = glm::length(firstTouchPrevPos - secondTouchPrevPos);
    touchesCurPosDifference = glm::length(first.position - second.position);
    zoomModifier = glm::length(first.deltaPosition - second.deltaPosition) * zoomModifierSpeed;

    engine::Camera* camera = mainCamera.Get();
    if (camera == nullptr) return;
    float fieldOfView = camera->FieldOfView();
    if (touchesPrevPosDifference > touchesCurPosDifference) fieldOfView += zoomModifier;
    if (touchesPrevPosDifference < touchesCurPosDifference) fieldOfView -= zoomModifier;
    // The rig keeps what lies between the fingers where it is while the view narrows or widens.
    if (GamePlayController* play = GamePlayController::I())
        if (CameraFollow* rig = play->_cameraFollow.Get()) rig->ZoomAbout((first.position + second.position) * 0.5f);
    camera->SetFieldOfView(std::clamp(fieldOfView, kMinFieldOfView, kMaxFieldOfView));
}

} // namespace mt
