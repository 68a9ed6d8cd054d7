// Building the replay and save buttons in the win group and the save's progress strip.
#include "view/TimelapseController.h"

#include "core/GamePlayController.h"
#include "core/ModelController.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "screens/GameUi.h"
#include "view/PopupUIGamePlay.h"

namespace mt {

using engine::UiKit;

namespace {

// Builds the controls for replaying and saving and ties them to a new controller. The two buttons
// go into the HUD's win group, while the controller and the progress strip sit under a separate
// root. The HUD's win group must therefore exist before Build is called, or the controller comes
// out without buttons.
constexpr glm::vec2 kButton{300.0f, 84.0f};

engine::Button* SmallButton(engine::GameObject& parent, const char* name, float x, const char* label, glm::vec4 color) {
    // Centred, so half the button's height above the banner's space and a margin more.
    const float y = GamePlayController::kBannerSpace + kButton.y * 0.5f + 20.0f;
    // The centre lies 62 above the banner's space: half of the height 84, plus 20.
    return GameUi::Button(parent, name, {{0.5f, 0.0f}, {0.5f, 0.0f}, {x, y}, kButton}, label, color);
}

void BuildProgress(TimelapseController& controller, engine::GameObject& root) {
    engine::Image* strip = GameUi::Panel(
        root, "SaveProgress", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -170.0f}, {560.0f, 110.0f}}, GameUi::kPanel);
    // Presses pass through the strip to what lies under it, which matters as its layer is drawn
    // above the screens.
    strip->SetRaycastTarget(false);
    engine::GameObject& group = strip->GetGameObject();
    GameUi::Label(group, "SaveProgressLabel", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -30.0f}, {520.0f, 40.0f}},
                  "Saving animation", 28, GameUi::kInk, true);
    controller.imgProgress = GameUi::Bar(group, "SaveProgressBar",
                                         {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 28.0f}, {500.0f, 26.0f}}, GameUi::kViolet);
    // Stays hidden until SaveAnimation shows it; EndSave hides it again.
    group.SetActive(false);
    controller.progressGroup = &group;
}

} // namespace

TimelapseController* TimelapseController::Build(GamePlayController& gp, PopupUIGamePlay& hud) {
    engine::GameObject* root = UiKit::Layer(nullptr, "Timelapse", kSortingOrder, true);
    auto* controller = root->AddComponent<TimelapseController>();
    controller->gamePlayController = &gp;
    controller->hud = &hud;
    if (engine::GameObject* win = hud.GroupShowWin.Get()) {
        // At 300 wide and 160 either side of the middle, the buttons leave a gap of 20 between
        // them.
        controller->BtnReplay = SmallButton(*win, TimelapseController::kReplayButton, -160.0f, "Replay", GameUi::kBlue);
        controller->BtnSaveAnimation =
            SmallButton(*win, TimelapseController::kSaveButton, 160.0f, "Save animation", GameUi::kGreen);
    }
    BuildProgress(*controller, *root);
    return controller;
}

} // namespace mt
