// Relaying the zoom slider's presses.
#include "widgets/SliderHold.h"

#include "core/GamePlayController.h"
#include "engine/ui/Slider.h"

namespace mt {

// Each press goes to both the play controller and the slider: the controller comes first going
// down and last going up, so its hold encloses the slider's own handling. A handle that yields
// null is skipped.
void SliderHold::OnPointerDown(const engine::PointerEventData& e) {
    if (GamePlayController* gp = gamePlayController.Get()) gp->OnDownClick(e);
    if (engine::Slider* control = slider.Get()) control->OnPointerDown(e);
}

void SliderHold::OnPointerUp(const engine::PointerEventData& e) {
    if (engine::Slider* control = slider.Get()) control->OnPointerUp(e);
    if (GamePlayController* gp = gamePlayController.Get()) gp->OnUpClick(e);
}

void SliderHold::OnDrag(const engine::PointerEventData& e) {
    if (engine::Slider* control = slider.Get()) control->OnDrag(e);
}

} // namespace mt
