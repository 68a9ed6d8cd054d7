// Replay on the finished view, and saving it: buttons, key P, ending on a tap or Esc, the save's progress and toasts.
#include "view/TimelapseController.h"

#include "catalogue/PopupChooseModelController.h"
#include "core/GamePlayController.h"
#include "core/ModelController.h"
#include "core/UiSound.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "platform/OsBridge.h"
#include "platform/PicturesFolder.h"
#include "platform/WallClock.h"
#include "platform/media/MediaFile.h"
#include "view/CameraFollow.h"
#include "view/PopupUIGamePlay.h"
#include "view/RotateWithMouse.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>

namespace mt {

namespace {

// Drives two activities that can overlap: a replay on the model on show, moved on by the clock,
// and a save, moved on by one export step per Update. Both take the model from the play controller
// and its record from the menu's data. StartReplay notes the pause flags and hides the win group,
// and EndReplay puts them back, so each start needs its end. A save runs from SaveAnimation
// through StepSave to EndSave, which reports the outcome.
std::string Today() {
    const auto days = std::chrono::floor<std::chrono::days>(platform::WallClock::Current().LocalNow());
    // The count of whole days is read as a calendar date as it stands, with no time zone
    // conversion.
    const std::chrono::year_month_day date{std::chrono::local_days{days.time_since_epoch()}};
    // Fixed widths let the files of one model sort by day.
    return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                       static_cast<unsigned>(date.day()));
}

// Counts only a press that begins now; a finger that is held or moving does not end the replay.
bool Pressed() {
    if (engine::Input::GetMouseButtonDown(0)) return true;
    for (int i = 0; i < engine::Input::TouchCount(); ++i)
        if (engine::Input::GetTouch(i).phase == engine::TouchPhase::Began) return true;
    return false;
}

} // namespace

void TimelapseController::Awake() {
    // The listeners hold a handle rather than a bare pointer, so a click that arrives after the
    // controller is gone does nothing.
    const engine::Handle<TimelapseController> self(this);
    if (engine::Button* replay = BtnReplay.Get())
        replay->AddListener([self] {
            if (!self) return;
            UiSound::Click();
            self->StartReplay();
        });
    if (engine::Button* save = BtnSaveAnimation.Get())
        save->AddListener([self] {
            if (!self) return;
            UiSound::Click();
            self->SaveAnimation();
        });
}

// The replay ends first, so the model, the pause flags and the buttons are given back; dropping
// the export then abandons a save still under way.
void TimelapseController::OnDestroy() {
    EndReplay();
    export_.reset();
}

// A model without a type goes by the name of its object.
std::string TimelapseController::ModelName(const ModelController& model) {
    if (model.type != TypeModel::None) return TypeModelName(model.type);
    return model.GetGameObject().Name();
}

// Null when the play screen is not active, even if the controller still holds a model.
ModelController* TimelapseController::ModelOnShow() const {
    const GamePlayController* gp = gamePlayController.Get();
    return gp != nullptr && gp->GetGameObject().ActiveInHierarchy() ? gp->model.Get() : nullptr;
}

// Reads the menu's data in memory, not the save store. Callers take null as nothing to replay or
// save.
std::shared_ptr<DataModel> TimelapseController::RecordOf(const ModelController& model) const {
    const GamePlayController* gp = gamePlayController.Get();
    const PopupChooseModelController* menu = gp ? gp->PopupChooseModelController.Get() : nullptr;
    return menu ? menu->dataUserAllModel.Find(model.type) : nullptr;
}

// Being done is not enough: the win group must be active too, which it is not while a replay hides
// it.
bool TimelapseController::FinishedViewShowing() const {
    const ModelController* model = ModelOnShow();
    const PopupUIGamePlay* overlay = hud.Get();
    const engine::GameObject* group = overlay ? overlay->GroupShowWin.Get() : nullptr;
    return model != nullptr && model->isDone && group != nullptr && group->ActiveInHierarchy();
}

bool TimelapseController::StartReplay() {
    if (Replaying() || !FinishedViewShowing()) return false;
    ModelController* model = ModelOnShow();
    const auto record = RecordOf(*model);
    if (!record) return false;
    // The plan is made and checked before any flag changes, so a refusal up to here leaves nothing
    // to undo.
    TimelapsePlan plan(TimelapsePlan::PartsOf(*model, *record), TimelapsePlan::kSeconds);
    if (plan.MarbleCount() == 0) return false;
    GamePlayController* gp = gamePlayController.Get();
    // Play may already be paused for another reason, so the old value is kept and EndReplay
    // restores that instead of plain false.
    wasPaused_ = gp->isPause;
    gp->isPause = true;
    if (mt::RotateWithMouse* rotate = gp->RotateWithMouse.Get()) {
        rotationWasPaused_ = rotate->isPause;
        rotate->isPause = true;
    }
    // Paired with the false in EndReplay.
    if (CameraFollow* rig = gp->_cameraFollow.Get()) rig->HoldFreeArea(true);
    engine::GameObject* group = hud->GroupShowWin.Get();
    hidWinGroup_ = group != nullptr;
    if (group) group->SetActive(false);
    player_.Begin(*model, std::move(plan));
    time_ = 0.0;
    // Shows the start of the colouring at once instead of waiting for the next Update.
    player_.Show(time_);
    // The plan has been moved into the player, so its figures are read from there.
    engine::Log::Info("Replay of {}: {} marbles in {:.1f} s", ModelName(*model), player_.Plan().MarbleCount(),
                      player_.Plan().Seconds());
    return true;
}

// Does nothing when no replay runs, so it can be called at any time. Every object is looked up
// again through its handle, as each may have gone during the replay.
void TimelapseController::EndReplay() {
    if (!Replaying()) return;
    player_.Restore();
    if (GamePlayController* gp = gamePlayController.Get()) {
        gp->isPause = wasPaused_;
        if (mt::RotateWithMouse* rotate = gp->RotateWithMouse.Get()) rotate->isPause = rotationWasPaused_;
        if (CameraFollow* rig = gp->_cameraFollow.Get()) rig->HoldFreeArea(false);
    }
    // Only a group that StartReplay hid is shown again.
    if (PopupUIGamePlay* overlay = hud.Get(); overlay && hidWinGroup_)
        if (engine::GameObject* group = overlay->GroupShowWin.Get()) group->SetActive(true);
    hidWinGroup_ = false;
    if (engine::Renderer* renderer = engine::Renderer::Current()) renderer->SetDirty();
}

void TimelapseController::Update() {
    if (Replaying()) StepReplay();
    else if (engine::Input::GetKeyDown(engine::Key::P)) StartReplay();
    // Stepped whether or not a replay is playing.
    if (saving_) StepSave();
}

void TimelapseController::StepReplay() {
    // The finished picture is on screen for a frame before the view it matches comes back.
    const double end = player_.Plan().Seconds();
    // The end is tested before time moves on. With an end of 10 s and 9.99 s played, a step of
    // 0.02 s is cut to exactly 10, that picture is shown, and the next Update ends the replay.
    if (ModelOnShow() == nullptr || Pressed() || time_ >= end) return EndReplay();
    time_ = std::min(time_ + engine::World::Current().GetClock().DeltaTime(), end);
    player_.Show(time_);
}

bool TimelapseController::SaveAnimation() {
    if (saving_) {
        Toast("The animation is still being saved");
        return false;
    }
    ModelController* model = ModelOnShow();
    const auto record = model ? RecordOf(*model) : nullptr;
    if (!record) return false;
    // A folder set on the controller takes precedence over the desktop's.
    const std::filesystem::path pictures = picturesFolder.empty() ? platform::PicturesFolder::Find() : picturesFolder;
    if (pictures.empty()) {
        Toast("Cannot save the animation: no pictures folder is known");
        return false;
    }
    const std::filesystem::path gif = TimelapseExport::TargetFile(pictures, ModelName(*model), Today());
    // The error code overload reports failure without throwing, and a folder that already exists
    // is no error.
    std::error_code ec;
    std::filesystem::create_directories(gif.parent_path(), ec);
    if (ec) {
        Toast("Cannot save the animation: " + platform::MediaFile::Describe(ec.value(), gif.parent_path()));
        return false;
    }
    TimelapseSettings settings;
    // The frames take only their proportions from the screen, while the poster is drawn at its
    // full size.
    const glm::ivec2 screen(engine::Input::ScreenWidth(), engine::Input::ScreenHeight());
    settings.shape = screen;
    settings.posterSize = screen;
    const PopupUIGamePlay* overlay = hud.Get();
    // The colour on show is preferred; the stored one stands in when the background image is
    // missing.
    settings.background = overlay && overlay->imgBG ? overlay->imgBG->Color() : TimelapseExport::SavedBackground();
    export_ = std::make_unique<TimelapseExport>();
    // The poster shares the GIF's stem, which TargetFile chose so that both names were free.
    std::filesystem::path poster = gif;
    poster.replace_extension(".png");
    if (auto error = export_->Start(*model, *record, gif, poster, settings)) {
        export_.reset();
        Toast("Cannot save the animation: " + *error);
        return false;
    }
    lastFile_ = gif;
    // Set only after a successful start, so export_ exists whenever saving_ is true; StepSave
    // relies on that.
    saving_ = true;
    if (engine::Image* bar = imgProgress.Get()) bar->SetFillAmount(0.0f);
    if (engine::GameObject* group = progressGroup.Get()) group->SetActive(true);
    engine::Log::Info("Saving the animation of {} to {}", ModelName(*model), gif.string());
    return true;
}

// One step draws at most one picture, which spreads the work over many updates. Finished is true
// after a failure too, so EndSave handles both outcomes.
void TimelapseController::StepSave() {
    export_->Step();
    if (engine::Image* bar = imgProgress.Get()) bar->SetFillAmount(export_->Progress());
    if (export_->Finished()) EndSave();
}

void TimelapseController::EndSave() {
    // Copied out first, because the export that holds it is dropped on the next line.
    const std::optional<std::string> error = export_->Error();
    export_.reset();
    saving_ = false;
    if (engine::GameObject* group = progressGroup.Get()) group->SetActive(false);
    if (error) {
        engine::Log::Error("The animation {} could not be saved: {}", lastFile_.string(), *error);
        Toast("Cannot save the animation: " + *error);
        return;
    }
    engine::Log::Info("Animation saved to {}", lastFile_.string());
    // Names just the last folder and the file, to keep the message short.
    Toast("Saved " + (lastFile_.parent_path().filename() / lastFile_.filename()).string());
}

// Without an OsBridge the message goes to the log instead.
void TimelapseController::Toast(const std::string& message) {
    if (platform::OsBridge* os = platform::OsBridge::Current()) os->ShowToast(message);
    else engine::Log::Info("{}", message);
}

} // namespace mt
