// One step back: the top popup, the settings panel, the colouring screen, in that order.
#include "view/BackNavigation.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "scenes/GameScene.h"
#include "screens/SettingController.h"
#include "view/PopupStack.h"
#include "view/PopupUIGamePlay.h"
#include "view/TimelapseController.h"

namespace mt {

namespace {

// Turns one back action into at most one step: Back tries the candidates in order and returns at
// the first that applies, so a popup that refuses to close still uses up the action. Settings and
// the colouring screen are left through their own buttons; Press counts a missing, inactive or
// disabled button, or a click that is not taken, as no press.
bool Press(const engine::Handle<engine::Button>& handle) {
    engine::Button* button = handle.Get();
    return button != nullptr && button->IsActiveAndEnabled() && button->Click();
}

// An active panel is not enough: the animator's show flag decides, and a panel without an animator
// counts as closed.
bool SettingsOpen(const SettingController& settings) {
    const engine::Animator* animator = settings.animator.Get();
    return settings.IsActiveAndEnabled() && animator != nullptr && animator->GetBool(SettingController::kShowParameter);
}

} // namespace

BackNavigation::Step BackNavigation::Back() {
    const GameScene* scene = GameScene::Current();
    if (TimelapseController* replay = scene != nullptr ? scene->timelapse.Get() : nullptr;
        replay && replay->Replaying()) {
        replay->EndReplay();
        return Step::EndedReplay;
    }
    if (const engine::GameObject* popup = PopupStack::Top())
        return PopupStack::Dismiss(*popup) ? Step::ClosedPopup : Step::KeptPopup;
    PopupUIGamePlay* hud = scene != nullptr ? scene->hud.Get() : nullptr;
    if (hud == nullptr || !hud->IsActiveAndEnabled()) return Step::Nothing;
    if (const SettingController* settings = hud->SettingController.Get(); settings && SettingsOpen(*settings))
        return Press(settings->btnSetting) ? Step::ClosedSettings : Step::Nothing;
    // BtnHome is tried only when BtnBack took no press.
    if (Press(hud->BtnBack) || Press(hud->BtnHome)) return Step::LeftColouring;
    return Step::Nothing;
}

} // namespace mt
