// The colouring screen's overlay: leaving a model, the win sequence and the launch points.
#include "view/PopupUIGamePlay.h"

#include "ads/AdsManager.h"
#include "audio/SoundController.h"
#include "catalogue/KeyES3Manager.h"
#include "catalogue/PopupChooseModelController.h"
#include "core/ColorBucketController.h"
#include "core/GamePlayController.h"
#include "core/ModelController.h"
#include "core/UiSound.h"
#include "engine/core/Log.h"
#include "engine/resources/ObjectPool.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Button.h"
#include "platform/Haptics.h"
#include "view/CameraFollow.h"

namespace mt {

void PopupUIGamePlay::Awake() {
    engine::Handle<PopupUIGamePlay> self(this);
    auto leave = [self] {
        if (!self) return;
        const GamePlayController* gp = self->gamePlayController.Get();
        if (gp && gp->isLockButton) return;
        self->OnClickBtnBack();
    };
    if (engine::Button* back = BtnBack.Get()) back->AddListener(leave);
    if (engine::Button* home = BtnHome.Get()) home->AddListener(leave);
}

void PopupUIGamePlay::OnDisable() {
    if (ColorBucketController* row = colorBucketController.Get()) row->ResetBucket();
}

void PopupUIGamePlay::UIShow(bool isState) {
    if (GroupShowWin) GroupShowWin->SetActive(isState);
    if (GroupUIPlay) GroupUIPlay->SetActive(!isState);
}

void PopupUIGamePlay::SetPostionDefautParentMask(const std::vector<engine::Handle<engine::GameObject>>& ListPostion) {
    if (listVec3.size() < ListPostion.size()) listVec3.resize(ListPostion.size());
    for (std::size_t i = 0; i < ListPostion.size(); ++i)
        if (engine::GameObject* point = ListPostion[i].Get()) listVec3[i] = point->GetTransform().LocalPosition();
}

void PopupUIGamePlay::ShowUIWin(bool isSate) {
    if (GroupUIPlay) GroupUIPlay->SetActive(false);
    for (const auto* fx : {&fxWin, &fxWin2})
        if (engine::ParticleSystem* effect = fx->Get()) effect->GetGameObject().SetActive(isSate);
    if (!isSate) return;
    SoundController* sound = SoundController::I();
    if (sound) sound->PlayOneShot(SoundType::Win, 1.0f);
    if (sound == nullptr || sound->IsVibrationOn()) platform::Haptics::Haptic(platform::HapticPreset::Success);
    StartCoroutine(ShowUIGroupWin());
    for (const auto* fx : {&fxWin, &fxWin2})
        if (engine::ParticleSystem* effect = fx->Get()) effect->Play();
}

engine::Routine PopupUIGamePlay::ShowUIGroupWin() {
    co_await engine::WaitForSeconds{kWinGroupDelaySeconds};
    engine::SaveStore& store = engine::SaveStore::Current();
    if (!store.Load<bool>(KeyES3Manager::KeyRating, false)) {
        store.Save(KeyES3Manager::KeyRating, true);
        // The rating prompt is not part of this build yet; asking it is declining it.
        engine::Log::Info("PopupUIGamePlay: no rating prompt to ask");
    }
    if (GroupShowWin) GroupShowWin->SetActive(true);
    if (!_panelRating || !_panelRating->ActiveInHierarchy()) ShowPopupRVGold();
}

void PopupUIGamePlay::ShowPopupRVGold() {
    if (GamePlayController* gp = gamePlayController.Get(); gp && gp->popupRVGold) gp->popupRVGold->SetActive(true);
}

void PopupUIGamePlay::OnClickBtnBack() {
    if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowInterstitial([] {}, "", false);
    UiSound::Click();
    GamePlayController* gp = gamePlayController.Get();
    if (gp == nullptr) return;
    for (std::size_t i = 0; i < gp->ListPostion.size(); ++i) {
        engine::GameObject* point = gp->ListPostion[i].Get();
        if (point == nullptr) continue;
        engine::Transform& t = point->GetTransform();
        t.SetParent(&gp->GetTransform());
        if (i < listVec3.size()) t.SetPosition(listVec3[i]);
        t.SetEulerAngles(glm::vec3(0.0f));
        t.SetLocalScale(glm::vec3(1.0f));
    }
    const ModelController* model = gp->model.Get();
    const TypeModel type = model ? model->type : TypeModel::None;
    if (model) engine::ObjectPool::Instance().Return(&model->GetGameObject());
    gp->model = {};
    if (PopupChooseModelController* menu = gp->PopupChooseModelController.Get()) {
        menu->GetGameObject().SetActive(true);
        menu->UpdateUIModel(type);
    }
    if (CameraFollow* rig = gp->_cameraFollow.Get()) rig->ResetDefault();
    gp->GetGameObject().SetActive(false);
    GetGameObject().SetActive(false);
}

} // namespace mt
