// Turns the model on the colouring screen about its pivot while one finger drags.
#pragma once

#include "engine/core/Handle.h"
#include "engine/routine/AsyncScheduler.h"
#include "util/Singleton.h"

namespace engine {
class GameObject;
}

namespace mt {

class RotateWithMouse : public Singleton<RotateWithMouse> {
public:
    // Degrees of turn per unit of the "Mouse X" / "Mouse Y" axes.
    static constexpr float kDegreesPerAxisUnit = 230.0f * 3.14159265358979f / 180.0f;
    static constexpr int kPinchPauseMilliseconds = 200;

    engine::Handle<engine::GameObject> target;       // the model being turned
    engine::Handle<engine::GameObject> objectCenter; // the pivot: centre of every turn
    // While set, drags do not turn the model. Other screens set and clear it directly.
    bool isPause = false;

    void Start() override;

    // The drag handler: turns target by this frame's pointer movement, about the world up axis
    // and then the world right axis through the pivot. Two or more touches pause it instead.
    void OnMouseDrag();
    void PauseRotate(bool _isPause);

private:
    // Clears isPause 200 ms (unscaled) later, whatever set it meanwhile.
    engine::AsyncTask DelayPause();
};

} // namespace mt
