// The colouring screen's overlay: buttons, background colour, leaving a model, the win sequence and the launch points.
#include "view/PopupUIGamePlay.h"

#include "view/FindHint.h"

#include "ads/AdsManager.h"
#include "audio/SoundController.h"
#include "catalogue/KeyES3Manager.h"
#include "catalogue/PlayerPrefParameter.h"
#include "catalogue/PopupChooseModelController.h"
#include "core/ColorBucketController.h"
#include "core/GamePlayController.h"
#include "core/ModelController.h"
#include "core/UiSound.h"
#include "engine/resources/ObjectPool.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/Haptics.h"
#include "screens/PanelRating.h"
#include "screens/SettingController.h"
#include "view/CameraFollow.h"
#include "view/FindHint.h"

#include <array>
#include <string>

namespace mt {

namespace {

// The order matches the components of glm::vec4, because SetUpUIBG uses one index for both: key 0
// goes with color[0], key 3 with color[3].
const std::array<const char*, 4> kColorKeys = {KeyES3Manager::KeyColorR, KeyES3Manager::KeyColorG,
                                               KeyES3Manager::KeyColorB, KeyES3Manager::KeyColorA};

// The callback is empty, so nothing here waits for the ad; without an ads manager the call does
// nothing.
void RequestInterstitial() {
    if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowInterstitial([] {}, "", false);
}

// An empty handle is skipped, which lets callers pass optional parts of the HUD without checking
// them first.
void SetShown(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

// Switches the component's whole object, not just the component: SetShown(picker, true) opens the
// colour panel.
template <class T>
void SetShown(const engine::Handle<T>& component, bool shown) {
    if (T* c = component.Get()) c->GetGameObject().SetActive(shown);
}

} // namespace

// The listeners hold a handle to this component instead of a raw pointer and test it on each
// click, so a button that outlives the overlay does nothing. The lock is tested before anything
// else, which keeps a locked button free of sound and side effects.
void PopupUIGamePlay::Awake() {
    const engine::Handle<PopupUIGamePlay> self(this);
    auto leave = [self] {
        if (self && !self->ButtonsLocked()) self->OnClickBtnBack();
    };
    if (engine::Button* back = BtnBack.Get()) back->AddListener(leave);
    if (engine::Button* home = BtnHome.Get()) home->AddListener(leave);
    if (engine::Button* colour = BtnColorBg.Get())
        colour->AddListener([self] {
            if (!self || self->ButtonsLocked()) return;
            self->PauseForPanel();
            self->BtnChageColorBg();
        });
    if (engine::Button* tips = BtnTips.Get())
        tips->AddListener([self] {
            if (!self || self->ButtonsLocked()) return;
            self->PauseForPanel();
            GamePlayController* gp = self->gamePlayController.Get();
            if (gp) gp->EndTuT();
            UiSound::Click();
            if (gp) gp->isPause = true;
            SetShown(self->popupTuT, true);
        });
}

// Without a play controller the buttons count as unlocked, so the handlers must still check the
// controller themselves.
bool PopupUIGamePlay::ButtonsLocked() const {
    const GamePlayController* gp = gamePlayController.Get();
    return gp != nullptr && gp->isLockButton;
}

// Holds auto fill and hides the pointer surface before a panel opens. HidePopupTuT undoes both,
// while SetUpResset brings back only the pointer surface.
void PopupUIGamePlay::PauseForPanel() {
    if (GamePlayController* gp = gamePlayController.Get()) gp->isPauseAutoFill = true;
    ShowInput(false);
}

void PopupUIGamePlay::ShowInput(bool shown) { SetShown(InputController, shown); }

// With no stored music choice, music is switched on through the settings and isMussic keeps its
// current value; otherwise isMussic takes the stored choice and the settings are not touched.
void PopupUIGamePlay::OnEnable() {
    SetShown(imgBG, true);
    UpdateTxtMoeney();
    engine::SaveStore& store = engine::SaveStore::Current();
    if (!store.KeyExists(PlayerPrefParameter::MUSIC)) {
        if (mt::SettingController* settings = SettingController.Get()) {
            settings->isMussic = true;
            settings->EventBtnMussic();
        }
        return;
    }
    isMussic = store.Load<bool>(PlayerPrefParameter::MUSIC, true);
}

// The key is looked up again here: if a music choice was stored while the screen was open, it
// stands. Music is switched off only when there is still no stored choice and isMussic is true.
void PopupUIGamePlay::OnDisable() {
    if (ColorBucketController* row = colorBucketController.Get()) row->ResetBucket();
    SetShown(imgBG, false);
    if (engine::SaveStore::Current().KeyExists(PlayerPrefParameter::MUSIC) || !isMussic) return;
    if (mt::SettingController* settings = SettingController.Get()) {
        settings->isMussic = false;
        settings->EventBtnMussic();
    }
}

void PopupUIGamePlay::Start() {
    if (engine::ColorPicker* control = picker.Get()) {
        const engine::Handle<engine::Image> preview(imgPrevew);
        control->AddColorChangedListener([preview](glm::vec4 color) {
            if (engine::Image* image = preview.Get()) image->SetColor(color);
        });
    }
    // Comes after the listener is added, so a colour change announced during the restore can reach
    // the preview.
    SetUpUIBG(true);
}

void PopupUIGamePlay::Update() {
    // The reward popup pays when it closes: the balance on show follows.
    const GamePlayController* gp = gamePlayController.Get();
    const bool showing = gp && gp->popupRVGold && gp->popupRVGold->ActiveInHierarchy();
    // Acts only on the frame where the popup goes from open to closed, so the store is read once
    // per closing and not every frame.
    if (rewardShowing_ && !showing) UpdateTxtMoeney();
    rewardShowing_ = showing;
}

// Loads the colour only on the first call and only if all four keys exist; in every other case it
// saves the picker's colour. With R, G and B stored but A missing, all four are written anew.
// SetUpUIBG(false) is therefore the way to keep a new choice.
void PopupUIGamePlay::SetUpUIBG(bool isFirst) {
    engine::ColorPicker* control = picker.Get();
    if (control == nullptr) return;
    engine::SaveStore& store = engine::SaveStore::Current();
    bool stored = true;
    for (const char* key : kColorKeys)
        stored = stored && store.KeyExists(key);
    if (isFirst && stored) {
        glm::vec4 color;
        for (int i = 0; i < 4; ++i)
            color[i] = store.Load<float>(kColorKeys[static_cast<std::size_t>(i)]);
        control->SetCurrentColor(color);
    } else {
        const glm::vec4 color = control->CurrentColor();
        for (int i = 0; i < 4; ++i)
            store.Save<float>(kColorKeys[static_cast<std::size_t>(i)], color[i]);
    }
    // Runs after both branches, since by now the picker holds the colour to show whether it was
    // loaded or just saved.
    for (const auto* image : {&imgBG, &imgBg2})
        if (engine::Image* background = image->Get()) background->SetColor(control->CurrentColor());
}

// Drops a colour that was picked but not applied: imgBG still has the last one SetUpUIBG gave it,
// and the picker goes back to that.
void PopupUIGamePlay::SetUpResset() {
    ShowInput(true);
    engine::ColorPicker* control = picker.Get();
    if (control != nullptr && imgBG) control->SetCurrentColor(imgBG->Color());
}

// Does not hide the pointer input itself; the listener in Awake calls PauseForPanel first, and
// another caller would have to do the same.
void PopupUIGamePlay::BtnChageColorBg() {
    UiSound::Click();
    GamePlayController* gp = gamePlayController.Get();
    if (gp) {
        SetShown(gp->bloeckPanel, true);
        gp->isPause = true;
    }
    SetShown(picker, true);
}

void PopupUIGamePlay::HidePopupTuT() {
    GamePlayController* gp = gamePlayController.Get();
    if (gp) gp->isPauseAutoFill = false;
    UiSound::Click();
    ShowInput(true);
    SetShown(popupTuT, false);
    if (gp) gp->UnLock();
    RequestInterstitial();
}

// Swaps the two groups at once, without effects or sound. ShowUIWin differs in hiding the play
// group for either argument.
void PopupUIGamePlay::UIShow(bool isState) {
    SetShown(GroupShowWin, isState);
    SetShown(GroupUIPlay, !isState);
    ShowResetView(!isState);
}

void PopupUIGamePlay::ShowResetView(bool shown) {
    // A finished model is framed whole and nothing is left to colour: resetting the view is
    // the finished view's own job, so its button goes with the other colouring controls, and
    // the find button beside it with nothing left to find.
    const GamePlayController* play = gamePlayController.Get();
    if (play == nullptr) return;
    if (engine::Button* reset = play->BtnScale.Get()) reset->GetGameObject().SetActive(shown);
    if (const FindHint* hint = findHint.Get())
        if (engine::Button* find = hint->BtnFind.Get()) find->GetGameObject().SetActive(shown);
}

void PopupUIGamePlay::UpdateTxtMoeney() {
    if (engine::Text* label = txtMoneyUser.Get())
        label->SetText(std::to_string(engine::SaveStore::Current().Load<int>(KeyES3Manager::KeyCoin, 0)));
}

// Entries are matched by index with the launch points, and OnClickBtnBack reads them the same way,
// so the list order must not change between. The vector only grows, and an empty handle leaves its
// entry as it was.
void PopupUIGamePlay::SetPostionDefautParentMask(const std::vector<engine::Handle<engine::GameObject>>& ListPostion) {
    if (listVec3.size() < ListPostion.size()) listVec3.resize(ListPostion.size());
    for (std::size_t i = 0; i < ListPostion.size(); ++i)
        if (engine::GameObject* point = ListPostion[i].Get()) listVec3[i] = point->GetTransform().LocalPosition();
}

void PopupUIGamePlay::ShowUIWin(bool isSate) {
    SetShown(GroupUIPlay, false);
    ShowResetView(!isSate);
    for (const auto* fx : {&fxWin, &fxWin2})
        SetShown(*fx, isSate);
    if (!isSate) return;
    SoundController* sound = SoundController::I();
    if (sound) sound->PlayOneShot(SoundType::Win, 1.0f);
    // The vibration setting is read from the sound controller; when there is none, the device
    // vibrates.
    if (sound == nullptr || sound->IsVibrationOn()) platform::Haptics::Haptic(platform::HapticPreset::Success);
    StartCoroutine(ShowUIGroupWin());
    // Played only after the effects' objects were activated above.
    for (const auto* fx : {&fxWin, &fxWin2})
        if (engine::ParticleSystem* effect = fx->Get()) effect->Play();
}

engine::Routine PopupUIGamePlay::ShowUIGroupWin() {
    co_await engine::WaitForSeconds{kWinGroupDelaySeconds};
    engine::SaveStore& store = engine::SaveStore::Current();
    // The flag is saved before the panel is asked, so CheckShow runs on the first win only; later
    // wins skip straight to the group.
    if (!store.Load<bool>(KeyES3Manager::KeyRating, false)) {
        store.Save(KeyES3Manager::KeyRating, true);
        if (PanelRating* rating = _panelRating.Get()) rating->CheckShow();
    }
    SetShown(GroupShowWin, true);
    const PanelRating* rating = _panelRating.Get();
    // The reward popup must not cover an open rating panel, so it is left out here while that
    // shows. A missing panel counts as closed.
    if (rating == nullptr || !rating->GetGameObject().ActiveInHierarchy()) ShowPopupRVGold();
}

void PopupUIGamePlay::ShowPopupRVGold() {
    if (GamePlayController* gp = gamePlayController.Get()) SetShown(gp->popupRVGold, true);
}

// The order matters: the launch points leave the model before it returns to the pool, or they
// would go with it, and the menu is up before this screen is switched off.
void PopupUIGamePlay::OnClickBtnBack() {
    RequestInterstitial();
    UiSound::Click();
    GamePlayController* gp = gamePlayController.Get();
    if (gp == nullptr) return;
    for (std::size_t i = 0; i < gp->ListPostion.size(); ++i) {
        engine::GameObject* point = gp->ListPostion[i].Get();
        if (point == nullptr) continue;
        engine::Transform& t = point->GetTransform();
        t.SetParent(&gp->GetTransform());
        // A point without a saved entry gets no position: with 3 entries and 5 points, points 3
        // and 4 are only reparented, unrotated and rescaled.
        if (i < listVec3.size()) t.SetPosition(listVec3[i]);
        t.SetEulerAngles(glm::vec3(0.0f));
        t.SetLocalScale(glm::vec3(1.0f));
    }
    const ModelController* model = gp->model.Get();
    // Copied before the model is returned and its handle cleared, because the menu needs the type
    // afterwards.
    const TypeModel type = model ? model->type : TypeModel::None;
    if (model) engine::ObjectPool::Instance().Return(&model->GetGameObject());
    gp->model = {};
    if (PopupChooseModelController* menu = gp->PopupChooseModelController.Get()) {
        menu->GetGameObject().SetActive(true);
        menu->UpdateUIModel(type);
    }
    if (CameraFollow* rig = gp->_cameraFollow.Get()) rig->ResetDefault();
    gp->GetGameObject().SetActive(false);
    // Left to the end, since switching this object off leads to OnDisable, which resets the bucket
    // row and hides the background.
    GetGameObject().SetActive(false);
}

} // namespace mt
