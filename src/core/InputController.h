// The colouring screen's input surface handlers: a tap colours one marble, a hold arms the chain, a drag turns the
// model.
#pragma once

#include "engine/core/Handle.h"
#include "engine/input/IPointerHandler.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/Component.h"

namespace mt {

class GamePlayController;
class RotateWithMouse;

// The scene binds the surface's pointer-down, pointer-up, click and drag events to the four
// handlers. Deactivating the surface's object silences them and stops the routines hosted here.
class InputController : public engine::Cloneable<InputController> {
public:
    static constexpr float kHoldSeconds = 1.0f;

    engine::Handle<GamePlayController> _gamePlayController;
    engine::Handle<RotateWithMouse> _rotateWithMouse;
    bool isClick = false; // the press is younger than a second and still counts as a tap
    bool isDrag = false;
    engine::RoutineId countUp; // the running hold routine

    void OnDown(const engine::PointerEventData& evt);
    void OnUp(const engine::PointerEventData& evt);
    void OnClick(const engine::PointerEventData& evt);
    void OnMouseDrag(const engine::PointerEventData& evt);

private:
    engine::Routine CountUp();
};

} // namespace mt
