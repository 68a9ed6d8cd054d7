// Keeps a press that was already down when a popup opened from pressing the popup's buttons.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

namespace mt {

// On the popup's root. While the popup opens (its first kSettleSeconds) and for as long as a
// finger that was down by then stays down, a clear cover over the popup takes the presses: a
// press meant for the model under it, begun before the player could see the popup, lands on no
// button. The cover goes once the popup has settled and no pointer is down.
class PressGuard : public engine::Cloneable<PressGuard> {
public:
    static constexpr float kSettleSeconds = 0.3f;

    engine::Handle<engine::GameObject> cover;

    void OnEnable() override;
    void Update() override;

    // Adds the guard and its cover (last child, so it lies over everything else) to the popup.
    static PressGuard* Add(engine::GameObject& popup);

private:
    static bool PointerDown();
    float open_ = 0.0f; // seconds since the popup opened
};

} // namespace mt
