// The finished view's replay and its "Save animation": playing the colouring again, and saving it to the pictures
// folder.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "view/TimelapseExport.h"
#include "view/TimelapsePlayer.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
} // namespace engine

namespace mt {

class GamePlayController;
class ModelController;
class PopupUIGamePlay;
struct DataModel;

// Lives on its own always-active object, so a save goes on while the player leaves the model.
// The replay plays on the model on show and gives it back as it was; nothing of it reaches the
// progress record. While it plays the finished view's buttons are hidden, the model does not
// turn by dragging and presses on it are locked; a tap, Esc or its end gives all of that back.
class TimelapseController : public engine::Component {
public:
    static constexpr int kSortingOrder = 1000; // over every screen and popup, under the toast

    // The buttons go into the HUD's win group; the controller and its bar get a root object of
    // their own, so a save outlives the screen it started on.
    static TimelapseController* Build(GamePlayController& gp, PopupUIGamePlay& hud);

    static constexpr const char* kReplayButton = "BtnReplay";
    static constexpr const char* kSaveButton = "BtnSaveAnimation";

    engine::Handle<GamePlayController> gamePlayController;
    engine::Handle<PopupUIGamePlay> hud;
    engine::Handle<engine::Button> BtnReplay;
    engine::Handle<engine::Button> BtnSaveAnimation;
    engine::Handle<engine::GameObject> progressGroup; // shown while a save encodes
    engine::Handle<engine::Image> imgProgress;        // its bar, filled as far as the save got
    // Where saves go; empty: the desktop's pictures folder.
    std::filesystem::path picturesFolder;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // The replay of the model on show, when its finished view is showing; whether it started.
    bool StartReplay();
    void EndReplay();
    bool Replaying() const { return player_.Active(); }
    double ReplayTime() const { return time_; }
    const TimelapsePlayer& Player() const { return player_; }

    // Starts saving the model on show; whether it started (a toast says why not).
    bool SaveAnimation();
    bool Saving() const { return saving_; }
    // The file the last save wrote or was writing.
    const std::filesystem::path& LastFile() const { return lastFile_; }

    // The name a model's files carry.
    static std::string ModelName(const ModelController& model);

private:
    bool FinishedViewShowing() const;
    ModelController* ModelOnShow() const;
    std::shared_ptr<DataModel> RecordOf(const ModelController& model) const;
    void StepReplay();
    void StepSave();
    void EndSave();
    static void Toast(const std::string& message);

    TimelapsePlayer player_;
    double time_ = 0.0;
    bool hidWinGroup_ = false;
    bool wasPaused_ = false;
    bool rotationWasPaused_ = false;
    std::unique_ptr<TimelapseExport> export_;
    bool saving_ = false;
    std::filesystem::path lastFile_;
};

} // namespace mt
