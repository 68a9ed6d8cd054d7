// The colour panel's three buttons: each closes it, resumes play and shows the model again.
#include "screens/ColorController.h"

#include "ads/AdsManager.h"
#include "core/GamePlayController.h"
#include "core/ModelController.h"
#include "core/UiSound.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ColorPicker.h"
#include "screens/SettingController.h"
#include "view/PopupUIGamePlay.h"

namespace mt {

// Runs the colour panel's life on screen: enabling it brings up the frame and puts the settings
// away, and each button undoes the pause, releases the play controller's lock and hides the panel.
// Hiding goes through the object's own SetActive, and OnDisable then takes the frame down too.
// Build fills in the picker and the frame but not uiGamePlay, which has to be assigned afterwards
// for the HUD steps to run.
void ColorController::OnEnable() {
    if (frame) frame->SetActive(true);
    if (uiGamePlay && uiGamePlay->SettingController) uiGamePlay->SettingController->Show(false);
}

void ColorController::OnDisable() {
    if (frame) frame->SetActive(false);
}

void ColorController::ResumePlay() const {
    if (GamePlayController* play = GamePlayController::I()) play->isPauseAutoFill = false;
}

void ColorController::ShowModel() const {
    GamePlayController* play = GamePlayController::I();
    if (ModelController* model = play != nullptr ? play->model.Get() : nullptr) model->GetGameObject().SetActive(true);
}

void ColorController::ShowInput() const {
    if (engine::GameObject* input = uiGamePlay ? uiGamePlay->InputController.Get() : nullptr) input->SetActive(true);
}

void ColorController::AskInterstitial() {
    // The callback is empty, so nothing in the panel waits for the ad; it is asked for last, when
    // play is already restored.
    if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowInterstitial([] {}, "", false);
}

void ColorController::BtnSave() {
    ResumePlay();
    ShowInput();
    UiSound::Click();
    if (GamePlayController* play = GamePlayController::I()) play->UnLock();
    GetGameObject().SetActive(false);
    ShowModel();
    if (uiGamePlay) uiGamePlay->SetUpUIBG(false);
    AskInterstitial();
}

void ColorController::BtnClose() {
    ResumePlay();
    ShowModel();
    UiSound::Click();
    if (GamePlayController* play = GamePlayController::I()) play->UnLock();
    GetGameObject().SetActive(false);
    // Closing takes the HUD's SetUpResset path, where the other two buttons call SetUpUIBG(false).
    if (uiGamePlay) uiGamePlay->SetUpResset();
    AskInterstitial();
}

void ColorController::BtnDefault() {
    ResumePlay();
    ShowInput();
    UiSound::Click();
    if (GamePlayController* play = GamePlayController::I()) play->UnLock();
    // Uses the notifying setter, unlike Build, so the picker's listeners hear of the reset; it
    // runs before the panel is hidden.
    if (picker) picker->SetCurrentColor(kDefaultColor);
    GetGameObject().SetActive(false);
    if (uiGamePlay) uiGamePlay->SetUpUIBG(false);
    ShowModel();
}

} // namespace mt
