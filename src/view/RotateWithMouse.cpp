// Drag rotation of the model about its pivot, paused for a moment by every two-finger drag.
#include "view/RotateWithMouse.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"

namespace mt {

void RotateWithMouse::Start() { isPause = false; }

void RotateWithMouse::OnMouseDrag() {
    const int touches = engine::Input::TouchCount();
    if (!isPause && touches < 2) {
        engine::GameObject* model = target.Get();
        engine::GameObject* pivot = objectCenter.Get();
        if (model == nullptr || pivot == nullptr) return;
        const float x = engine::Input::GetAxis("Mouse X");
        const float y = engine::Input::GetAxis("Mouse Y");
        engine::Transform& turned = model->GetTransform();
        turned.RotateAround(pivot->GetTransform().Position(), glm::vec3(0, 1, 0), -x * kDegreesPerAxisUnit);
        // The pivot is read again: it may be the model itself or one of its children.
        turned.RotateAround(pivot->GetTransform().Position(), glm::vec3(1, 0, 0), y * kDegreesPerAxisUnit);
    } else if (touches >= 2) {
        isPause = true;
        DelayPause().Detach();
    }
}

void RotateWithMouse::PauseRotate(bool _isPause) { isPause = _isPause; }

engine::AsyncTask RotateWithMouse::DelayPause() {
    engine::Handle<RotateWithMouse> self(this);
    co_await engine::AsyncScheduler::Delay(kPinchPauseMilliseconds);
    if (RotateWithMouse* rotate = self.Get()) rotate->isPause = false;
}

} // namespace mt
