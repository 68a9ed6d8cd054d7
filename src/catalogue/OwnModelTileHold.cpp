// Long press and right click on an own model's tile.
#include "catalogue/OwnModelTileHold.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"

#include <glm/geometric.hpp>

namespace mt {

namespace {
constexpr int kRightButton = 1;

bool Below(const engine::GameObject& object, const engine::GameObject& ancestor) {
    for (const engine::Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent())
        if (&t->GetGameObject() == &ancestor) return true;
    return false;
}
} // namespace

void OwnModelTileHold::Update() {
    engine::Button* tile = button.Get();
    if (tile == nullptr || !onHold) return;
    if (engine::Input::GetMouseButtonDown(kRightButton)) {
        const engine::Component* hit = engine::UISystem::Current().Raycast(engine::Input::MousePosition());
        if (hit != nullptr && Below(hit->GetGameObject(), GetGameObject())) {
            onHold();
            return;
        }
    }
    if (!tile->IsPressed() || engine::Input::TouchCount() != 1) {
        heldFor_ = 0.0;
        pressing_ = false;
        if (fired_) tile->interactable = true;
        fired_ = false;
        return;
    }
    const glm::vec2 at = engine::Input::GetTouch(0).position;
    if (!pressing_) {
        pressing_ = true;
        pressAt_ = at;
    }
    // A press that travels (a scroll of the grid) is no hold.
    if (glm::length(at - pressAt_) >= kStillPixels) return;
    heldFor_ += engine::World::Current().GetClock().UnscaledDeltaTime();
    if (!fired_ && heldFor_ >= kHoldSeconds) {
        fired_ = true;
        tile->interactable = false; // its release must not open the model
        onHold();
    }
}

} // namespace mt
