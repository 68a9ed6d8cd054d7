// The zoom slider's track: passes presses to the slider and holds the play controller's input lock meanwhile.
#pragma once

#include "engine/core/Handle.h"
#include "engine/input/IPointerHandler.h"
#include "engine/scene/Component.h"

namespace engine {
class Slider;
}

namespace mt {

class GamePlayController;

// The slider only zooms while the input lock is set, and a press on it must not colour the
// model: going down on the track locks (OnDownClick), letting go unlocks (OnUpClick).
class SliderHold : public engine::Component, public engine::IPointerHandler {
public:
    engine::Handle<engine::Slider> slider;
    engine::Handle<GamePlayController> gamePlayController;

    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;
    void OnDrag(const engine::PointerEventData& e) override;
};

} // namespace mt
