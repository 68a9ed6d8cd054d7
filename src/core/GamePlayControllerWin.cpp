// The play controller's completion flow and tutorial hint steps.
#include "core/GamePlayController.h"
#include "screens/PanelRating.h"

#include "catalogue/KeyES3Manager.h"
#include "catalogue/PopupChooseModelController.h"
#include "core/ModelController.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/SaveStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "services/AnalyticsManager.h"
#include "view/CameraFollow.h"
#include "view/PopupUIGamePlay.h"
#include "view/RotateWithMouse.h"

namespace mt {

namespace {
constexpr const char* kFinishGameFirst = "Finish_Game_First";
// Seconds of game time the finished model stays on screen before the win handling takes over.
constexpr float kWinPauseSeconds = 0.5f;
constexpr float kTurnSeconds = 1.0f;

// Skips a handle whose object is unset or gone, so a step with one hint absent from the scene
// still carries out the rest of its work.
void Show(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}
} // namespace

// PartTheModel::CompletePart starts this routine when no part follows the finished one, having set
// isLockButton first. Everything up to the wait runs on the live controller; everything after it
// goes through a handle.
engine::Routine GamePlayController::DoneGame() {
    engine::SaveStore& store = engine::SaveStore::Current();
    AnalyticsManager* analytics = AnalyticsManager::Instance.Get();
    // The flag is stored before the event is logged, so the checkpoint is reported at most once
    // per save store. It is set even when there is no analytics manager.
    if (!store.Load<bool>(kFinishGameFirst, false)) {
        store.Save(kFinishGameFirst, true);
        if (analytics) analytics->LogEventCheckPoint("checkpoint_finish_game");
    }
    if (const ModelController* opened = model.Get(); opened && analytics)
        analytics->LogEvent("finish_model_" + TypeModelName(opened->type));
    // The controller may be destroyed during the pause, so the code after it must use gp and never
    // a bare member or this.
    engine::Handle<GamePlayController> self(this);
    co_await engine::WaitForSeconds{kWinPauseSeconds};
    GamePlayController* gp = self.Get();
    if (gp == nullptr) co_return;
    gp->isPause = true;
    // Must come before SaveDataUser, because it sets the done flag on the stored record as well as
    // on the model.
    gp->SetUpWinGame();
    // The finish is saved at once: a model left done only in memory would reopen unfinished.
    gp->SaveDataUser();
    if (PopupUIGamePlay* hud = gp->UIGamePlay.Get()) hud->ShowUIWin(true);
    gp->SetUpUIWinGame();
    // Releases the lock CompletePart took, only after the win view and its tweens have been
    // started.
    gp->isLockButton = false;
}

// With no open model nothing changes. Otherwise the model and its catalogue record are marked done
// together, and a type without a record is skipped.
void GamePlayController::SetUpWinGame() {
    ModelController* opened = model.Get();
    if (opened == nullptr) return;
    opened->isDone = true;
    if (mt::PopupChooseModelController* menu = PopupChooseModelController.Get())
        if (const auto record = menu->dataUserAllModel.Find(opened->type)) record->IsDone = true;
    // The model moves first, since the rotation centre below copies its world position. In the
    // other order the pivot would stay where the model used to be.
    opened->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    if (mt::RotateWithMouse* rotate = RotateWithMouse.Get())
        if (engine::GameObject* centre = rotate->objectCenter.Get())
            centre->GetTransform().SetPosition(opened->GetTransform().Position());
}

void GamePlayController::SetUpUIWinGame() {
    mt::RotateWithMouse* rotate = RotateWithMouse.Get();
    // Holds off turning by hand while the camera is being framed; the framing's completion
    // callback lifts it again.
    if (rotate) rotate->isPause = true;
    OnClickBtnScaleDown();
    const ModelController* opened = model.Get();
    CameraFollow* rig = _cameraFollow.Get();
    if (rig && opened) {
        // The whole model, in its opening pose, framed in the space the finished view leaves free.
        engine::Handle<mt::RotateWithMouse> turner(rotate);
        // The tween is detached and can outlive the rotator, so the callback holds a handle and
        // checks it instead of keeping the raw pointer.
        rig->FrameModel(*opened, vecRotation)
            .OnComplete([turner] {
                if (turner) turner->isPause = false;
            })
            .Detach();
    }
    // Runs alongside the framing and the field of view change, as none of the three waits for
    // another.
    if (engine::GameObject* copy = transformModel.Get())
        engine::Tweens::Rotate(copy->GetTransform(), vecRotation, kTurnSeconds).Detach();
    if (rig)
        if (engine::Camera* camera = rig->Camera.Get())
            engine::Tweens::FieldOfView(*camera, kDefaultFieldOfView, kTurnSeconds).Detach();
}

bool GamePlayController::TutorialDone() {
    // Nearly every step of play asks this; a flag stored as another type must not stop them all.
    // It reads as not finished (logged), and the tutorial's end writes it back as a bool.
    try {
        return engine::SaveStore::Current().Load<bool>(KeyES3Manager::KeyTut, false);
    } catch (const engine::SaveTypeError& e) {
        static bool reported = false; // asked at every tap: once is enough to find the fault
        if (!reported) engine::Log::Error("GamePlayController: {}; the tutorial counts as not finished", e.what());
        reported = true;
        return false;
    }
}

// Tests the whole hierarchy, so a hint that is active itself but sits under a hidden parent does
// not count as showing.
bool GamePlayController::HintShowing(const engine::Handle<engine::GameObject>& hint) const {
    const engine::GameObject* object = hint.Get();
    return object != nullptr && object->ActiveInHierarchy();
}

// The hint on screen is the tutorial's only step counter: click, rotate, zoom, original position,
// tips. Each step needs its predecessor's hint showing and hides it, so a repeated or out-of-order
// call does nothing.
void GamePlayController::ChageTuTRotate() {
    if (TutorialDone() || !HintShowing(tut_Hand_Click)) return;
    engine::Log::Info("chay vao done TuT tut_Hand_Click");
    Show(tut_Hand_Click, false);
    Show(tut_Hand_Rotate, true);
}

void GamePlayController::ChageTuTZoom() {
    if (TutorialDone() || !HintShowing(tut_Hand_Rotate)) return;
    engine::Log::Info("chay vao done TuT tut_Hand_Rotate");
    Show(tut_Hand_Rotate, false);
    Show(tut_Hand_Zoom, true);
}

void GamePlayController::ChageTuTRotateToOriginalPosition() {
    if (TutorialDone() || !HintShowing(tut_Hand_Zoom)) return;
    engine::Log::Info("chay vao done TuT tut_Hand_Zoom");
    Show(tut_Hand_Zoom, false);
    Show(tut_Rotate_To_Original_Position, true);
}

void GamePlayController::ChageTuTTips() {
    if (TutorialDone() || !HintShowing(tut_Rotate_To_Original_Position)) return;
    Show(tut_Rotate_To_Original_Position, false);
    Show(tut_Tips, true);
}

// Last link of the chain. Storing KeyTut makes TutorialDone true, which closes every step from
// then on.
void GamePlayController::EndTuT() {
    if (TutorialDone() || !HintShowing(tut_Tips)) return;
    Show(tut_Tips, false);
    if (engine::Button* button = BtnAutoFillTest.Get()) button->GetGameObject().SetActive(true);
    engine::SaveStore& store = engine::SaveStore::Current();
    store.Save(KeyES3Manager::KeyTut, true);
    if (!store.Load<bool>(KeyES3Manager::KeyRating, false)) {
        // Stored before the prompt is asked for, so a later pass through here does not ask again.
        store.Save(KeyES3Manager::KeyRating, true);
        AskRatingPrompt();
    }
}

void GamePlayController::AskRatingPrompt() {
    engine::GameObject* holder = _panelRating.Get();
    if (PanelRating* rating = holder != nullptr ? holder->GetComponent<PanelRating>() : nullptr) rating->CheckShow();
}

} // namespace mt
