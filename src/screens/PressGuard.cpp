// The popup's cover against presses begun before it opened.
#include "screens/PressGuard.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "screens/GameUi.h"

namespace mt {

using engine::UiPlace;

// Holds a clear cover over a popup until one update finds both conditions met: 0.3 s of unscaled
// time since enabling, and neither mouse button 0 nor a touch down. Add builds the guard and its
// cover, OnEnable restarts the timer and raises the cover, and Update lowers it.
bool PressGuard::PointerDown() { return engine::Input::GetMouseButton(0) || engine::Input::TouchCount() > 0; }

void PressGuard::OnEnable() {
    open_ = 0.0f;
    if (engine::GameObject* c = cover.Get()) c->SetActive(true);
}

void PressGuard::Update() {
    // Unscaled time keeps counting while the game's time scale is zero.
    open_ += engine::World::Current().GetClock().UnscaledDeltaTime();
    engine::GameObject* c = cover.Get();
    if (c != nullptr && c->ActiveSelf() && open_ >= kSettleSeconds && !PointerDown()) c->SetActive(false);
}

PressGuard* PressGuard::Add(engine::GameObject& popup) {
    auto* guard = popup.AddComponent<PressGuard>();
    engine::Image* clear = GameUi::Panel(popup, "PressGuard", UiPlace::Fill(), glm::vec4(0.0f));
    clear->SetRaycastTarget(true);
    clear->GetGameObject().SetActive(false);
    guard->cover = &clear->GetGameObject();
    return guard;
}

} // namespace mt
