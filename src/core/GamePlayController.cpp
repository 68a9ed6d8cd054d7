// The colouring screen's controller: opening a model, choosing parts, flags, reset view and write-back.
#include "core/GamePlayController.h"

#include "ads/AdsManager.h"
#include "catalogue/KeyES3Manager.h"
#include "catalogue/PopupChooseModelController.h"
#include "catalogue/ProcessController.h"
#include "core/ColorBucketController.h"
#include "core/ItemColorBucket.h"
#include "core/ModelController.h"
#include "core/UiSound.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/resources/ObjectPool.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/SaveStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiKit.h"
#include "platform/Network.h"
#include "view/CameraFollow.h"
#include "view/PopupUIGamePlay.h"
#include "view/RotateWithMouse.h"

#include <nlohmann/json.hpp>

namespace mt {

namespace {
// Shared by the turn and the field of view in OnClickBtnScaleDown, so both end together; with a
// model on show, presses stay blocked for this same second.
constexpr float kResetSeconds = 1.0f;

// Switches the button's whole object, so its label and icon go with it. An unset or expired handle
// is skipped.
void SetShown(const engine::Handle<engine::Button>& button, bool shown) {
    if (engine::Button* b = button.Get()) b->GetGameObject().SetActive(shown);
}
} // namespace

void GamePlayController::Awake() {
    isVibration = true;
    isAutoFill = false;
    isPause = false;
    isLockButton = false;
    WireButtons();
    Singleton::Awake();
}

// The listeners that outlive a click hold a handle instead of this: the reward may arrive after
// the controller is gone, and the handle then resolves to null.
void GamePlayController::WireButtons() {
    engine::Handle<GamePlayController> self(this);
    engine::Bind(BtnScale, this, &GamePlayController::OnClickBtnScaleDown);
    if (engine::Button* on = BtnAutoFillTest.Get()) {
        on->AddListener([self] {
            AdsManager* ads = AdsManager::Instance.Get();
            if (ads == nullptr || !ads->AdsRewardedRedy()) return;
            ads->ShowRewarded(
                [self] {
                    GamePlayController* gp = self.Get();
                    if (gp == nullptr) return;
                    SetShown(gp->BtnAutoFillTestOff, true);
                    SetShown(gp->BtnAutoFillTest, false);
                    // Both flags are needed: isTest makes Update start FillColorAuto every frame,
                    // and isAutoFill lets the first of those calls past its opening check.
                    gp->isTest = true;
                    gp->isAutoFill = true;
                    gp->isPauseAutoFill = false;
                },
                "");
        });
    }
    if (engine::Button* off = BtnAutoFillTestOff.Get()) {
        off->AddListener([self] {
            GamePlayController* gp = self.Get();
            if (gp == nullptr) return;
            SetShown(gp->BtnAutoFillTest, true);
            SetShown(gp->BtnAutoFillTestOff, false);
            // Clearing isTest is enough to end the chain: Update stops starting FillColorAuto, and
            // a step still waiting out its delay rearms isAutoFill only if a finger is down.
            gp->isTest = false;
        });
    }
}

void GamePlayController::Start() {
    if (!TutorialDone() && tut_Hand_Click) tut_Hand_Click->SetActive(true);
}

void GamePlayController::OnEnable() {
    if (TutorialDone()) SetShown(BtnAutoFillTest, true);
    isPause = false;
    // Launches count down from the last point, so three points start at index 2. An empty list
    // gives -1, which is never used as an index because InitMaskColor returns early without launch
    // points.
    idPostionColorMaskInit = static_cast<int>(ListPostion.size()) - 1;
}

void GamePlayController::Update() {
    AutoFillColorMask();
    // Starting a routine every frame does not pile up fills. FillColorAuto clears isAutoFill
    // before it waits and sets it again afterwards, so the calls in between end at once. With
    // timeDelay at 0.025 this gives at most about 40 marbles a second.
    if (isTest && platform::Network::IsReachable() && !isPauseAutoFill) StartCoroutine(FillColorAuto(false));
}

void GamePlayController::OnDisable() {
    SetShown(BtnAutoFillTest, false);
    SetShown(BtnAutoFillTestOff, false);
    isTest = false;
    isAutoFill = false;
    // Flights still in the air belong to the opening that is ending now.
    ++openSerial_;
    if (PopupUIGamePlay* hud = UIGamePlay.Get()) hud->ShowUIWin(false);
    if (CameraFollow* rig = _cameraFollow.Get())
        if (engine::Camera* camera = rig->Camera.Get()) camera->SetFieldOfView(kDefaultFieldOfView);
    SaveDataUser();
    engine::Tweens::RestartAll();
    // A fill step stopped in its wait cannot rearm isAutoFill after it was cleared above. Flights
    // are detached tweens, not routines of this object, hence the serial.
    StopAllCoroutines();
}

void GamePlayController::OnApplicationFocus(bool focus) {
    // Mobile systems may end an app in the background without any quit callback, so losing focus
    // may be the last chance to save.
    if (!focus) SaveDataUser();
}

void GamePlayController::OnApplicationQuit() { SaveDataUser(); }

// Clears the state of the previous opening before checking its arguments, so a null record or
// template returns with input paused and no part or bucket chosen.
void GamePlayController::SetUpModel(const std::shared_ptr<DataModel>& dataModel, ModelController* _modelController,
                                    int amountGoldReceived, bool takeTemplate) {
    AmountGoldReceived = amountGoldReceived;
    isPause = true;
    // A flight of an earlier opening may still land; it must find nothing locked or armed here.
    isLockButton = false;
    isAutoFill = false;
    ++openSerial_;
    dataPartChoose = nullptr;
    // The bucket chosen in the last opening shrinks back now: the new opening's first choice
    // only knows about itself.
    if (ItemColorBucket* before = itemColorBucketChoose.Get()) {
        // The running tween goes first, or its next step would overwrite the scale set below.
        engine::Tweens::Kill(before->GetTransform());
        before->GetTransform().SetLocalScale(glm::vec3(1.0f));
    }
    itemColorBucketChoose = {};
    if (dataModel == nullptr || _modelController == nullptr) {
        engine::Log::Error("GamePlayController: SetUpModel needs a record and a model template");
        return;
    }
    engine::GameObject* parent = TransformParentModel.Get();
    engine::ObjectPool& pool = engine::ObjectPool::Instance();
    engine::Transform* under = parent ? &parent->GetTransform() : nullptr;
    engine::GameObject* copy = takeTemplate ? pool.SpawnTaking(_modelController->GetGameObject(), under)
                                            : pool.Spawn(_modelController->GetGameObject(), under);
    ModelController* opened = copy->GetComponent<ModelController>();
    model = opened;
    transformModel = copy;
    copy->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    // The rest pose, taken before the player can turn the model; OnClickBtnScaleDown turns back to
    // it.
    vecRotation = copy->GetTransform().LocalEulerAngles();
    // Must come before SetUp, which works from the same record. A true result is saved at once
    // rather than at the next loss of focus.
    if (opened->PrepareRecord(*dataModel)) SaveDataUser();

    if (ProcessController* bar = Process.Get()) bar->ResetUI();
    PopupUIGamePlay* hud = UIGamePlay.Get();
    if (hud) hud->UIShow(dataModel->IsDone);
    if (mt::RotateWithMouse* rotate = RotateWithMouse.Get()) rotate->target = copy;

    opened->SetProcess(Process.Get());
    opened->SetUp(dataModel, false);

    if (hud) {
        hud->GetGameObject().SetActive(true);
        hud->SetPostionDefautParentMask(ListPostion);
    }
    // Comes after the HUD has handled the launch points, so their final parent is the new model
    // and they turn with it.
    MovePostionInToModel();
}

void GamePlayController::MovePostionInToModel() {
    engine::GameObject* copy = transformModel.Get();
    if (copy == nullptr) return;
    for (const auto& handle : ListPostion) {
        engine::GameObject* point = handle.Get();
        if (point == nullptr) continue;
        point->GetTransform().SetLocalScale(copy->GetTransform().LocalScale());
        point->GetTransform().SetParent(&copy->GetTransform(), true);
    }
}

void GamePlayController::SetPartChoose(int Index) {
    EndTuT();
    ChageTuTTips();
    ChageTuTRotateToOriginalPosition();
    // A count of 3 or less skips the zoom and rotate hints once and becomes 5, so the next choice
    // passes the test unless the count is set again in between.
    if (NumberMarblesInBucket > 3) {
        ChageTuTZoom();
        ChageTuTRotate();
    } else {
        NumberMarblesInBucket = 5;
    }
    ModelController* opened = model.Get();
    PartTheModel* part = opened ? opened->PartAt(Index) : nullptr;
    // A bad index leaves the previous choice in dataPartChoose, although the hints have already
    // moved on.
    if (part == nullptr) {
        engine::Log::Error("GamePlayController: no part {} to choose", Index);
        return;
    }
    // The pivot marker still goes half-way up; the rig frames the chosen part itself.
    opened->GetPositionMiddleModelShow(part->resetVector3);
    // Detached, so the camera moves on its own while the part and its buckets are set up in this
    // same call.
    if (CameraFollow* rig = _cameraFollow.Get()) rig->FramePart(*opened, *part).Detach();
    part->SetPartChoose();
    dataPartChoose = std::make_shared<DataPartChoose>(Index, part->marbleValues);
    PopupUIGamePlay* hud = UIGamePlay.Get();
    if (ColorBucketController* row = hud ? hud->colorBucketController.Get() : nullptr)
        row->ShowColorBucket(dataPartChoose->MarbleValues, part->listKey);
}

// Resolved from the index on each call, so it turns null as soon as SetUpModel clears
// dataPartChoose, and no part pointer is kept across openings.
PartTheModel* GamePlayController::ChosenPart() const {
    const ModelController* opened = model.Get();
    return opened && dataPartChoose ? opened->PartAt(dataPartChoose->IndexPartChoose) : nullptr;
}

void GamePlayController::SetDataPartTheModel(TypePart typePart,
                                             const std::shared_ptr<DataPartTheModel>& dataPartTheModel) {
    mt::PopupChooseModelController* menu = PopupChooseModelController.Get();
    const ModelController* opened = model.Get();
    if (menu == nullptr || opened == nullptr) return;
    const auto record = menu->dataUserAllModel.Find(opened->type);
    if (!record) {
        engine::Log::Error("GamePlayController: the progress tree has no record of {}", TypeModelName(opened->type));
        return;
    }
    // Stores the shared object itself, so ids the part adds later are in the tree without another
    // call here.
    record->DataPartTheModel[typePart] = dataPartTheModel;
    // Indexing creates a null entry when the slot is absent. Being a reference, first lets the
    // assignment below fill that entry in the map, so no null stays behind for Part_1.
    auto& first = record->DataPartTheModel[TypePart::Part_1];
    if (!first) {
        engine::Log::Warn("GamePlayController: {} has no record for Part_1; it starts empty",
                          TypeModelName(opened->type));
        first = std::make_shared<DataPartTheModel>();
    }
    // Only ever raised here; an empty list does not take IsPlay back.
    if (!first->listIdMarblesFillColor.empty()) record->IsPlay = true;
}

void GamePlayController::SaveDataUser() {
    if (mt::PopupChooseModelController* menu = PopupChooseModelController.Get()) menu->SaveDataUser();
}

// isPause stops the per-frame press in AutoFillColorMask. The automatic chain started by Update
// looks at isPauseAutoFill instead and keeps running.
void GamePlayController::Lock() { isPause = true; }

void GamePlayController::UnLock() {
    if (bloeckPanel) bloeckPanel->SetActive(false);
    isPause = false;
}

// Holding a control pauses the model's input, so the same press does not also colour a marble
// behind it; the release resumes it.
void GamePlayController::OnDownClick(const engine::PointerEventData&) { isPause = true; }

void GamePlayController::OnUpClick(const engine::PointerEventData&) { UnLock(); }

void GamePlayController::OnClickFillColor() {
    // Only arms the fill. AutoFillColorMask spends it on a later frame, if the press is still held
    // and its ray hits no marble. A mouse without touch reports 0 touches and arms nothing.
    if (engine::Input::TouchCount() == 1) isAutoFill = true;
}

void GamePlayController::UpdateAmountGoldReceived(int goldInPart) { AmountGoldReceived += goldInPart; }

void GamePlayController::OnClickBtnScaleDown() {
    ChageTuTTips();
    UiSound::Click();
    isPause = true;
    // Dragging during the turn would fight the tween over the same rotation; the completion
    // callback gives control back.
    if (mt::RotateWithMouse* rotate = RotateWithMouse.Get()) rotate->isPause = true;
    engine::GameObject* copy = transformModel.Get();
    if (copy != nullptr) {
        engine::Handle<GamePlayController> self(this);
        engine::Tweens::Rotate(copy->GetTransform(), vecRotation, kResetSeconds)
            .OnComplete([self] {
                GamePlayController* gp = self.Get();
                if (gp == nullptr) return;
                gp->UnLock();
                if (mt::RotateWithMouse* rotate = gp->RotateWithMouse.Get()) rotate->isPause = false;
            })
            .Detach();
        // The position snaps back at once, while the rotation and field of view ease over the
        // second.
        copy->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    }
    if (CameraFollow* rig = _cameraFollow.Get()) {
        rig->RecentreZoom();
        if (engine::Camera* camera = rig->Camera.Get())
            engine::Tweens::FieldOfView(*camera, kDefaultFieldOfView, kResetSeconds).Detach();
    }
}

void GamePlayController::ShoWLog() {
    mt::PopupChooseModelController* menu = PopupChooseModelController.Get();
    const ModelController* opened = model.Get();
    const auto record = menu && opened ? menu->dataUserAllModel.Find(opened->type) : nullptr;
    if (!record) return;
    for (const auto& [slot, part] : record->DataPartTheModel) {
        if (!part) continue;
        // Goes through the part's to_json, so the log shows the record in its stored form. Slots
        // with a null record were skipped above, as the dereference needs one.
        const nlohmann::json entry = {{"Key", TypePartName(slot)}, {"Value", *part}};
        engine::Log::Info("Key of data nay{} Data cua no:  {}", TypePartName(slot), entry.dump());
    }
}

} // namespace mt
