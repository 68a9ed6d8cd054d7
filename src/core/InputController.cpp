// The colouring screen's pointer handlers.
#include "core/InputController.h"

#include "core/GamePlayController.h"
#include "core/ItemColorBucket.h"
#include "engine/input/Input.h"
#include "engine/routine/WaitUtils.h"
#include "view/RotateWithMouse.h"

namespace mt {

// Turns pointer events on the colouring surface into fills, model turns and tutorial steps. OnDown
// notes the chosen bucket's remaining count, begins the press and starts CountUp, whose one-second
// wait separates a tap from a hold. OnClick fills only while isClick is still set, and OnUp ends
// the drag and stops the timer.
void InputController::OnDown(const engine::PointerEventData&) {
    if (GamePlayController* gp = _gamePlayController.Get()) {
        const ItemColorBucket* bucket = gp->itemColorBucketChoose.Get();
        gp->NumberMarblesInBucket = bucket ? bucket->Quantity : 0;
        gp->BeginPress();
    }
    // A timer left over from an earlier press would clear isClick too early for this one.
    if (countUp) StopCoroutine(countUp);
    countUp = StartCoroutine(CountUp());
}

engine::Routine InputController::CountUp() {
    if (GamePlayController* gp = _gamePlayController.Get()) gp->UnLock();
    isClick = true;
    co_await engine::WaitUtils::Wait1Sec;
    if (GamePlayController* gp = _gamePlayController.Get(); gp && engine::Input::TouchCount() == 1)
        gp->OnClickFillColor();
    isClick = false;
}

void InputController::OnUp(const engine::PointerEventData&) {
    GamePlayController* gp = _gamePlayController.Get();
    if (gp && engine::Input::TouchCount() == 1 && isDrag) gp->ChageTuTZoom();
    isDrag = false;
    // Stopping the routine during its wait leaves isClick true, so a click delivered after a short
    // press still counts as a tap.
    if (countUp) StopCoroutine(countUp);
    countUp = {};
}

void InputController::OnClick(const engine::PointerEventData&) {
    GamePlayController* gp = _gamePlayController.Get();
    if (!isClick || gp == nullptr) return;
    if (engine::Input::TouchCount() == 1) gp->ChageTuTRotate();
    // A tap is one flight: when the press already coloured the marble under the finger, the
    // click adds none.
    if (gp->PressLaunches() == 0) StartCoroutine(gp->FillColorAuto(true));
}

void InputController::OnMouseDrag(const engine::PointerEventData&) {
    isDrag = true;
    if (RotateWithMouse* rotate = _rotateWithMouse.Get()) rotate->OnMouseDrag();
}

} // namespace mt
