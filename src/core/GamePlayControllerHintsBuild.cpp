// Building the tutorial hints: where each hand goes and how it moves.
#include "core/GamePlayController.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "screens/GameUi.h"
#include "widgets/HintMotion.h"

namespace mt {

using engine::UiKit;
using engine::UiPlace;

namespace {

using engine::GameObject;

// Builds the five tutorial hints under one canvas and hands their root objects to the play
// controller. BuildHints describes each hint as a HintSpec, and Hint turns that into a
// screen-filling node carrying a HintMotion, a hand and a caption. The tutorial steps later switch
// between hints through the stored roots, so everything that belongs to a hint has to hang below
// its root.
constexpr glm::vec2 kHand{120.0f, 120.0f};

// A hint: a moving hand (with its tap ripple) and a caption in a white pill, laid over the
// screen without taking any press.
struct HintSpec {
    const char* name;
    UiPlace hand;
    UiPlace caption;
    const char* text;
    HintMotion::Motion motion;
    glm::vec2 direction;
};

// Returns the root node, so a single SetActive on it shows or hides the hand, ripple and caption
// together. The HintMotion sits on that root and reaches the hand through its RectTransform.
GameObject* Hint(GameObject& canvas, const HintSpec& spec) {
    GameObject* hint = UiKit::Node(&canvas.GetTransform(), spec.name, UiPlace::Fill(), false);
    auto* motion = hint->AddComponent<HintMotion>();
    motion->motion = spec.motion;
    motion->direction = spec.direction;
    if (spec.motion == HintMotion::Motion::Tap) {
        UiPlace rings = spec.hand;
        // The rings start from a copy of the hand's place and so keep its anchoring. A hand at
        // (10, 10) puts them at (2, 60.4), since 120 * 0.42 is 50.4.
        rings.position += glm::vec2(-8.0f, kHand.y * 0.42f); // under the fingertip
        rings.size = glm::vec2(110.0f);
        motion->ripple = &UiKit::Icon(*hint, "Ripple", rings, UiArt::Ripple(), GameUi::kViolet)->GetGameObject();
        motion->ripple->SetActive(false);
    }
    engine::Image* hand = UiKit::Icon(*hint, "Hand", spec.hand, UiArt::Hand());
    motion->hand = hand->GetGameObject().GetComponent<engine::RectTransform>();
    engine::Image* pill = GameUi::Panel(*hint, "Caption", spec.caption, GameUi::kPanel);
    // A press on the caption has to reach the screen below it, because that is where the player
    // carries out the step.
    pill->SetRaycastTarget(false);
    GameUi::Label(pill->GetGameObject(), "Text", UiPlace::Fill(), spec.text, 28, GameUi::kInk, true);
    return hint;
}

} // namespace

void GamePlayController::BuildHints(GamePlayController& gp, GameObject& canvas) {
    // The hand's fingertip is about (−7, 50) from its centre.
    const UiPlace centreHand = UiPlace::At({10.0f, 10.0f}, kHand);
    // Shared by the three centred hints, which replace one another as the steps advance.
    const UiPlace centreCaption{
        {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, GamePlayController::kButtonsFromBottom - 88.0f}, {440.0f, 64.0f}};
    gp.tut_Hand_Click = Hint(canvas, {"tut_Hand_Click",
                                      centreHand,
                                      centreCaption,
                                      "Tap the model to colour it",
                                      HintMotion::Motion::Tap,
                                      {0.0f, 1.0f}});
    gp.tut_Hand_Rotate = Hint(canvas, {"tut_Hand_Rotate",
                                       centreHand,
                                       centreCaption,
                                       "Drag to turn the model",
                                       HintMotion::Motion::Sweep,
                                       {1.0f, 0.0f}});
    gp.tut_Hand_Zoom = Hint(canvas, {"tut_Hand_Zoom",
                                     centreHand,
                                     centreCaption,
                                     "Pinch or use the slider to zoom",
                                     HintMotion::Motion::Pinch,
                                     {1.0f, 1.0f}});
    // Both heights are measured from kButtonsFromBottom, 100 and 80 below it, so the hint moves
    // with that constant.
    gp.tut_Rotate_To_Original_Position =
        Hint(canvas,
             {"tut_Rotate_To_Original_Position",
              {{0.0f, 0.0f}, {0.0f, 0.0f}, {81.0f, GamePlayController::kButtonsFromBottom - 100.0f}, kHand},
              {{0.0f, 0.0f}, {0.0f, 0.0f}, {330.0f, GamePlayController::kButtonsFromBottom - 80.0f}, {380.0f, 64.0f}},
              "Tap here to reset the view",
              HintMotion::Motion::Nudge,
              {0.0f, 1.0f}});
    // Placed from the top right corner, so the negative offsets lead inwards; the caption lies 108
    // units lower than the hand.
    gp.tut_Tips = Hint(canvas, {"tut_Tips",
                                {{1.0f, 1.0f}, {1.0f, 1.0f}, {-177.0f, -172.0f}, kHand},
                                {{1.0f, 1.0f}, {1.0f, 1.0f}, {-230.0f, -280.0f}, {380.0f, 64.0f}},
                                "Tips live up here",
                                HintMotion::Motion::Nudge,
                                {0.0f, 1.0f}});
}

} // namespace mt
