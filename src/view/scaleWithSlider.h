// Sets the follow camera's field of view from an on-screen slider.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace engine {
class Slider;
}

namespace mt {

// Only acts while the play controller's input lock is set.
class scaleWithSlider : public engine::Cloneable<scaleWithSlider> {
public:
    float scale = 0.0f; // the field of view the slider asks for, in degrees
    engine::Handle<engine::Slider> slider;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void SetSlider(float value);
    void sliderCallBack(float value);
};

} // namespace mt
