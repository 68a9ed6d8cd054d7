// Building the colouring screen: 3D anchors, its canvas of controls and the five tutorial hints.
#include "core/GamePlayController.h"

#include "catalogue/ProcessController.h"
#include "core/ColoredMarbles.h"
#include "core/Marbles.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "scenes/SceneTemplates.h"
#include "screens/GameUi.h"
#include "view/ZoomInZoomOut.h"
#include "widgets/ShapePlace.h"

#include <fmt/format.h>

namespace mt {

using engine::UiKit;
using engine::UiPlace;

namespace {

using engine::GameObject;

// Creates the 3D anchors and then the canvas of controls under the controller's own object,
// storing what the controller needs later in its handles. The handles must be filled before Awake,
// where WireButtons passes over an automatic-fill button that is not set, and before OnEnable,
// which takes its starting launch point from the list's size. Buttons get one placement for
// portrait and one for landscape.
const glm::vec3 kLaunchPositions[GamePlayController::kLaunchPoints] = {{0, -4, -3}, {-4, 7, -3}, {4, 7, -3}};
constexpr glm::vec2 kButton{96.0f, 96.0f};
constexpr float kButtonsFromBottom = GamePlayController::kButtonsFromBottom;

GameObject* Make(const std::string& name, GameObject& parent, bool active = true) {
    GameObject* object = GameObject::Create(name, &parent.GetTransform());
    object->SetActive(active);
    return object;
}

// A light plate under a label or an icon, so it reads on any background colour the player picks.
void Plate(GameObject& parent, const UiPlace& place) {
    // The plate is decoration, so it must not take presses meant for what lies around it.
    GameUi::Panel(parent, "Plate", place, GamePlayController::kPlate)->SetRaycastTarget(false);
}

// Portrait: in a bottom corner, just above the bucket row. Landscape: on the left side, where
// the wide screen has room beside the model.
void PlaceByShape(engine::Button& button, const UiPlace& portrait, const UiPlace& landscape) {
    auto* place = button.GetGameObject().AddComponent<ShapePlace>();
    place->portrait = portrait;
    place->landscape = landscape;
}

// Both automatic-fill buttons are made here and share one place, so just one should be visible at
// a time. They start hidden; OnEnable shows the first once the tutorial is done, and the listeners
// swap them.
engine::Button* AutoButton(GameObject& canvas, const std::string& name, UiArt::Icon icon, glm::vec4 face,
                           const std::string& caption) {
    // Measured from the bottom right corner: with the button centred on its point, 74 - 48 leaves
    // 26 units to the edge.
    const UiPlace portrait{{1.0f, 0.0f}, {1.0f, 0.0f}, {-74.0f, kButtonsFromBottom}, kButton};
    engine::Button* button = GameUi::IconButton(canvas, name, portrait, icon, GameUi::kWhite, face);
    PlaceByShape(*button, portrait, {{0.0f, 0.5f}, {0.0f, 0.5f}, {90.0f, -150.0f}, kButton});
    // Centred 68 below the button, so the plate's top lies at 68 - 17 = 51, just past the button's
    // lower edge at 48.
    Plate(button->GetGameObject(), UiPlace::At({0.0f, -68.0f}, {96.0f, 34.0f}));
    GameUi::Label(button->GetGameObject(), "Caption", UiPlace::At({0.0f, -68.0f}, {140.0f, 32.0f}), caption, 24,
                  GameUi::kInk, true);
    button->GetGameObject().SetActive(false);
    return button;
}

} // namespace

void GamePlayController::Build(GamePlayController& gp, engine::Camera& camera) {
    GameObject& root = gp.GetGameObject();
    // One bit per layer, so layer 3 would give 1 << 3 = 8; the pointer's ray then meets marbles
    // only.
    gp.mask = 1 << Marbles::kLayer;
    gp.timeDelay = kTimeDelay;
    gp.TransformParentModel = Make("TransformParentModel", root);
    for (int i = 0; i < kLaunchPoints; ++i) {
        GameObject* point = Make(fmt::format("ListPostion{}", i), root);
        // Local to the root for now; SetUpModel later hangs the points under the model it opens.
        point->GetTransform().SetLocalPosition(kLaunchPositions[i]);
        gp.ListPostion.emplace_back(point);
    }
    // Flights are pooled copies of this template; without it InitMaskColor logs an error and
    // launches nothing.
    gp.PrefabMarblesFillColor = engine::Resources::Load<ColoredMarbles>(SceneTemplates::kFlyingMarble);
    Make("ZoomInZoomOut", root)->AddComponent<ZoomInZoomOut>()->mainCamera = &camera;

    GameObject* canvas = UiKit::Layer(&root.GetTransform(), "CanvasGamePlay", kSortingOrder);
    // Catches the presses meant for the model while a panel is open; it draws nothing.
    engine::Image* blocker = UiKit::Fill(*canvas, "bloeckPanel", nullptr, glm::vec4(0.0f));
    // Set explicitly because the image is fully transparent yet has to receive presses.
    blocker->SetRaycastTarget(true);
    blocker->GetGameObject().SetActive(false);
    gp.bloeckPanel = &blocker->GetGameObject();
    // Shares the progress bar's centre and leaves a margin around it: (520 - 480) / 2 = 20 at the
    // sides, (50 - 22) / 2 = 14 above and below.
    Plate(*canvas, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -158.0f}, {520.0f, 50.0f}});
    gp.Process =
        ProcessController::Build(*canvas, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -158.0f}, {480.0f, 22.0f}}, 26, false);
    const UiPlace resetPortrait{{0.0f, 0.0f}, {0.0f, 0.0f}, {74.0f, kButtonsFromBottom}, kButton};
    engine::Button* reset =
        GameUi::IconButton(*canvas, "BtnScale", resetPortrait, UiArt::Icon::Reset, GameUi::kWhite, GameUi::kBlue);
    // In landscape this button shares the left side with the automatic-fill pair: centres at 60
    // and -150 are 210 apart, which leaves room for 96-unit buttons.
    PlaceByShape(*reset, resetPortrait, {{0.0f, 0.5f}, {0.0f, 0.5f}, {90.0f, 60.0f}, kButton});
    gp.BtnScale = reset;
    gp.BtnAutoFillTest = AutoButton(*canvas, "BtnAutoFillTest", UiArt::Icon::Wand, GameUi::kViolet, "Auto");
    gp.BtnAutoFillTestOff = AutoButton(*canvas, "BtnAutoFillTestOff", UiArt::Icon::Stop, GameUi::kPink, "Stop");
}

} // namespace mt
