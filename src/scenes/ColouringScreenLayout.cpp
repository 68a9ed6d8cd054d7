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
#include "scenes/HintMotion.h"
#include "scenes/ProgressBarLayout.h"
#include "scenes/SceneTemplates.h"
#include "scenes/UiKit.h"
#include "view/ZoomInZoomOut.h"

#include <fmt/format.h>

#include <numbers>

namespace mt {

namespace {

using engine::GameObject;

const glm::vec3 kLaunchPositions[ColouringScreenLayout::kLaunchPoints] = {{0, -4, -3}, {-4, 7, -3}, {4, 7, -3}};
constexpr glm::vec2 kButton{96.0f, 96.0f};
constexpr float kButtonsFromBottom = 400.0f; // just above the bucket row
constexpr glm::vec2 kHand{120.0f, 120.0f};

GameObject* Make(const std::string& name, GameObject& parent, bool active = true) {
    GameObject* object = GameObject::Create(name, &parent.GetTransform());
    object->SetActive(active);
    return object;
}

engine::Button* AutoButton(GameObject& canvas, const std::string& name, UiArt::Icon icon, glm::vec4 face,
                           const std::string& caption) {
    engine::Button* button = UiKit::IconButton(
        canvas, name, {{1.0f, 0.0f}, {1.0f, 0.0f}, {-74.0f, kButtonsFromBottom}, kButton}, icon, PopupUi::kWhite, face);
    PopupUi::Label(button->GetGameObject(), "Caption", PopupPlace::At({0.0f, -68.0f}, {140.0f, 32.0f}), caption, 24,
                   PopupUi::kInk, true);
    button->GetGameObject().SetActive(false);
    return button;
}

// A hint: a moving hand (with its tap ripple) and a caption in a white pill, laid over the
// screen without taking any press.
struct HintSpec {
    const char* name;
    PopupPlace hand;
    PopupPlace caption;
    const char* text;
    HintMotion::Motion motion;
    glm::vec2 direction;
};

GameObject* Hint(GameObject& canvas, const HintSpec& spec) {
    GameObject* hint = PopupUi::Node(&canvas.GetTransform(), spec.name, PopupPlace::Fill(), false);
    auto* motion = hint->AddComponent<HintMotion>();
    motion->motion = spec.motion;
    motion->direction = spec.direction;
    if (spec.motion == HintMotion::Motion::Tap) {
        PopupPlace rings = spec.hand;
        rings.position += glm::vec2(-8.0f, kHand.y * 0.42f); // under the fingertip
        rings.size = glm::vec2(110.0f);
        motion->ripple = &PopupUi::Icon(*hint, "Ripple", rings, UiArt::Ripple(), UiKit::kViolet)->GetGameObject();
        motion->ripple->SetActive(false);
    }
    engine::Image* hand = PopupUi::Icon(*hint, "Hand", spec.hand, UiArt::Hand());
    motion->hand = hand->GetGameObject().GetComponent<engine::RectTransform>();
    engine::Image* pill = PopupUi::Panel(*hint, "Caption", spec.caption, PopupUi::kPanel);
    pill->SetRaycastTarget(false);
    PopupUi::Label(pill->GetGameObject(), "Text", PopupPlace::Fill(), spec.text, 28, PopupUi::kInk, true);
    return hint;
}

void BuildHints(GamePlayController& gp, GameObject& canvas) {
    const PopupPlace centreHand = PopupPlace::At({20.0f, -80.0f}, kHand);
    const PopupPlace centreCaption{{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 470.0f}, {520.0f, 64.0f}};
    const float diagonal = std::numbers::sqrt2_v<float> * 0.5f;
    gp.tut_Hand_Click = Hint(canvas, {"tut_Hand_Click", centreHand, centreCaption, "Tap the model to colour it",
                                      HintMotion::Motion::Tap, {0.0f, 1.0f}});
    gp.tut_Hand_Rotate = Hint(canvas, {"tut_Hand_Rotate", centreHand, centreCaption, "Drag to turn the model",
                                       HintMotion::Motion::Sweep, {1.0f, 0.0f}});
    gp.tut_Hand_Zoom = Hint(canvas, {"tut_Hand_Zoom", centreHand, centreCaption, "Pinch or use the slider to zoom",
                                     HintMotion::Motion::Pinch, {1.0f, 1.0f}});
    gp.tut_Rotate_To_Original_Position =
        Hint(canvas, {"tut_Rotate_To_Original_Position",
                      {{0.0f, 0.0f}, {0.0f, 0.0f}, {150.0f, kButtonsFromBottom + 40.0f}, kHand},
                      {{0.0f, 0.0f}, {0.0f, 0.0f}, {300.0f, kButtonsFromBottom + 130.0f}, {400.0f, 64.0f}},
                      "Tap here to reset the view", HintMotion::Motion::Nudge, {-diagonal, -diagonal}});
    gp.tut_Tips = Hint(canvas, {"tut_Tips", {{1.0f, 1.0f}, {1.0f, 1.0f}, {-176.0f, -190.0f}, kHand},
                                {{1.0f, 1.0f}, {1.0f, 1.0f}, {-230.0f, -290.0f}, {380.0f, 64.0f}},
                                "Tips live up here", HintMotion::Motion::Nudge, {0.0f, 1.0f}});
}

} // namespace

void ColouringScreenLayout::Build(GamePlayController& gp, engine::Camera& camera) {
    GameObject& root = gp.GetGameObject();
    gp.mask = 1 << Marbles::kLayer;
    gp.timeDelay = kTimeDelay;
    gp.TransformParentModel = Make("TransformParentModel", root);
    for (int i = 0; i < kLaunchPoints; ++i) {
        GameObject* point = Make(fmt::format("ListPostion{}", i), root);
        point->GetTransform().SetLocalPosition(kLaunchPositions[i]);
        gp.ListPostion.emplace_back(point);
    }
    gp.PrefabMarblesFillColor = engine::Resources::Load<ColoredMarbles>(SceneTemplates::kFlyingMarble);
    Make("ZoomInZoomOut", root)->AddComponent<ZoomInZoomOut>()->mainCamera = &camera;

    GameObject* canvas = UiKit::Canvas(&root.GetTransform(), "CanvasGamePlay", kSortingOrder);
    // Catches the presses meant for the model while a panel is open; it draws nothing.
    engine::Image* blocker = UiKit::Fill(*canvas, "bloeckPanel", nullptr, glm::vec4(0.0f));
    blocker->SetRaycastTarget(true);
    blocker->GetGameObject().SetActive(false);
    gp.bloeckPanel = &blocker->GetGameObject();
    gp.Process = ProgressBarLayout::Build(*canvas, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -158.0f}, {480.0f, 22.0f}}, 26,
                                          false);
    gp.BtnScale = UiKit::IconButton(*canvas, "BtnScale", {{0.0f, 0.0f}, {0.0f, 0.0f}, {74.0f, kButtonsFromBottom}, kButton},
                                    UiArt::Icon::Reset, PopupUi::kWhite, PopupUi::kBlue);
    gp.BtnAutoFillTest = AutoButton(*canvas, "BtnAutoFillTest", UiArt::Icon::Wand, UiKit::kViolet, "Auto");
    gp.BtnAutoFillTestOff = AutoButton(*canvas, "BtnAutoFillTestOff", UiArt::Icon::Stop, PopupUi::kPink, "Stop");
    BuildHints(gp, *canvas);
}

} // namespace mt
