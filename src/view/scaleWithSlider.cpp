// Slider zoom: the slider's value becomes the follow camera's field of view while input is locked.
#include "view/scaleWithSlider.h"

#include "core/GamePlayController.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "view/CameraFollow.h"

namespace mt {

void scaleWithSlider::Awake() {
    engine::Slider* control = slider.Get();
    if (control == nullptr) return;
    // Listened to once: enabling again must not stack a second listener.
    engine::Handle<scaleWithSlider> self(this);
    control->AddValueChangedListener([self, control = engine::Handle<engine::Slider>(control)](float) {
        scaleWithSlider* me = self.Get();
        engine::Slider* s = control.Get();
        if (me != nullptr && s != nullptr) me->scale = s->Value();
    });
}

void scaleWithSlider::OnEnable() {
    engine::Slider* control = slider.Get();
    if (control == nullptr) return;
    control->SetValue(control->MaxValue());
    // Setting the value the slider already holds fires no change: take it over directly, so a
    // lock before the first drag keeps the slider's field of view instead of 0.
    scale = control->Value();
}

void scaleWithSlider::Update() {
    GamePlayController* play = GamePlayController::I();
    if (play == nullptr || !play->isPause) return;
    CameraFollow* rig = play->_cameraFollow.Get();
    engine::Camera* camera = rig != nullptr ? rig->Camera.Get() : nullptr;
    if (camera != nullptr) camera->SetFieldOfView(scale);
}

void scaleWithSlider::SetSlider(float value) {
    if (engine::Slider* control = slider.Get()) control->SetValue(value);
    scale = value;
}

void scaleWithSlider::sliderCallBack(float value) { scale = value; }

} // namespace mt
