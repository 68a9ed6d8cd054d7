// Building the colouring screen: 3D anchors, its canvas of controls and the five tutorial hints.
#include "scenes/ColouringScreenLayout.h"

#include "catalogue/ProcessController.h"
#include "core/ColoredMarbles.h"
#include "core/GamePlayController.h"
#include "core/Marbles.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "scenes/ProgressBarLayout.h"
#include "scenes/SceneTemplates.h"
#include "scenes/UiKit.h"
#include "view/ZoomInZoomOut.h"

#include <fmt/format.h>

namespace mt {

namespace {

using engine::GameObject;

// Builds the colouring screen under the play controller's own object and stores the parts that
// controller needs in its fields. Build makes the 3D anchors first, then one canvas that holds the
// press blocker, the progress bar and the buttons. Make and AutoButton are its helpers for plain
// child objects and for the two auto-fill buttons. The flying marble is loaded by path, so the
// templates must be registered before Build runs.
const glm::vec3 kLaunchPositions[ColouringScreenLayout::kLaunchPoints] = {{0, -4, -3}, {-4, 7, -3}, {4, 7, -3}};
constexpr glm::vec2 kButton{96.0f, 96.0f};
constexpr float kButtonsFromBottom = ColouringScreenLayout::kButtonsFromBottom;

GameObject* Make(const std::string& name, GameObject& parent, bool active = true) {
    GameObject* object = GameObject::Create(name, &parent.GetTransform());
    object->SetActive(active);
    return object;
}

engine::Button* AutoButton(GameObject& canvas, const std::string& name, UiArt::Icon icon, glm::vec4 face,
                           const std::string& caption) {
    // The horizontal offset mirrors the reset button's 74 on the opposite side, at the same
    // height.
    engine::Button* button = UiKit::IconButton(
        canvas, name, {{1.0f, 0.0f}, {1.0f, 0.0f}, {-74.0f, kButtonsFromBottom}, kButton}, icon, PopupUi::kWhite, face);
    // Parented to the button, so the caption is hidden and shown along with it.
    PopupUi::Label(button->GetGameObject(), "Caption", PopupPlace::At({0.0f, -68.0f}, {140.0f, 32.0f}), caption, 24,
                   PopupUi::kInk, true);
    button->GetGameObject().SetActive(false);
    return button;
}

} // namespace

void ColouringScreenLayout::Build(GamePlayController& gp, engine::Camera& camera) {
    GameObject& root = gp.GetGameObject();
    // A bit mask, not a layer number: layer 3, for example, would give 8.
    gp.mask = 1 << Marbles::kLayer;
    gp.timeDelay = kTimeDelay;
    gp.TransformParentModel = Make("TransformParentModel", root);
    for (int i = 0; i < kLaunchPoints; ++i) {
        GameObject* point = Make(fmt::format("ListPostion{}", i), root);
        point->GetTransform().SetLocalPosition(kLaunchPositions[i]);
        // The list keeps the order of kLaunchPositions, so index 0 is the low middle point and 1
        // and 2 are the high left and right ones.
        gp.ListPostion.emplace_back(point);
    }
    gp.PrefabMarblesFillColor = engine::Resources::Load<ColoredMarbles>(SceneTemplates::kFlyingMarble);
    // The zoom component keeps a plain pointer to the caller's camera and is not stored in the
    // controller.
    Make("ZoomInZoomOut", root)->AddComponent<ZoomInZoomOut>()->mainCamera = &camera;

    GameObject* canvas = UiKit::Canvas(&root.GetTransform(), "CanvasGamePlay", kSortingOrder);
    // Catches the presses meant for the model while a panel is open; it draws nothing.
    engine::Image* blocker = UiKit::Fill(*canvas, "bloeckPanel", nullptr, glm::vec4(0.0f));
    // Set explicitly because the image is fully transparent yet must still catch presses; it
    // starts inactive, so the model can be reached until something switches it on.
    blocker->SetRaycastTarget(true);
    blocker->GetGameObject().SetActive(false);
    gp.bloeckPanel = &blocker->GetGameObject();
    gp.Process =
        ProgressBarLayout::Build(*canvas, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -158.0f}, {480.0f, 22.0f}}, 26, false);
    gp.BtnScale =
        UiKit::IconButton(*canvas, "BtnScale", {{0.0f, 0.0f}, {0.0f, 0.0f}, {74.0f, kButtonsFromBottom}, kButton},
                          UiArt::Icon::Reset, PopupUi::kWhite, PopupUi::kBlue);
    // Both buttons occupy the same spot and start hidden, so whatever shows one must hide the
    // other.
    gp.BtnAutoFillTest = AutoButton(*canvas, "BtnAutoFillTest", UiArt::Icon::Wand, UiKit::kViolet, "Auto");
    gp.BtnAutoFillTestOff = AutoButton(*canvas, "BtnAutoFillTestOff", UiArt::Icon::Stop, PopupUi::kPink, "Stop");
}

} // namespace mt
