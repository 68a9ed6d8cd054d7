// The rating prompt's layout: the star step (five stars, rate, later, never) and the feedback step.
#include "screens/PanelRating.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "screens/GameUi.h"
#include "screens/PopupArt.h"
#include "screens/PressGuard.h"

#include <string>

namespace mt {

using engine::UiKit;
using engine::UiPlace;

namespace {

using engine::GameObject;

// Builds the rating prompt's object tree and hands its parts to a PanelRating component. Build
// makes an inactive layer, adds the component, gives it the star sprites and then fills the panel
// with two overlapping steps, of which the second starts hidden. The sprites have to be set before
// the star step is built, because that step reads one of them. The layer is returned still
// inactive; PanelRating::CheckShow is what shows it.
constexpr int kSortingOrder = 30; // over the reward popup, which may open behind the feedback step
constexpr int kStars = 5;
constexpr float kStarSize = 96.0f;
constexpr float kStarSpacing = 108.0f;

void BuildStarStep(GameObject& panel, PanelRating& prompt) {
    GameObject* step = UiKit::Node(&panel.GetTransform(), "_step1", UiPlace::Fill());
    prompt._step1 = step;
    GameUi::Label(*step, "Title", UiPlace::At({0.0f, 230.0f}, {560.0f, 70.0f}), "Enjoying the game?", 48, GameUi::kInk,
                  true);
    GameUi::Label(*step, "Subtitle", UiPlace::At({0.0f, 170.0f}, {560.0f, 44.0f}), "Tap a star to rate us", 30,
                  GameUi::kSoftInk);
    for (int i = 0; i < kStars; ++i) {
        // Centres the row on the panel: (0 - 2) * 108 = -216 for the first star, 0 for the third
        // and 216 for the fifth. Stars 96 wide at a spacing of 108 leave gaps of 12.
        const float x = (static_cast<float>(i) - (kStars - 1) * 0.5f) * kStarSpacing;
        auto* star = UiKit::Node(&step->GetTransform(), "Star" + std::to_string(i + 1),
                                 UiPlace::At({x, 50.0f}, glm::vec2(kStarSize)))
                         ->AddComponent<engine::Image>();
        star->SetSprite(prompt._silverStar);
        star->SetPreserveAspect(true);
        // The order of insertion matters, since PanelRating::Start uses the position in _btnArray
        // as the rating. The button sits on the same object as the image because SetStar looks the
        // image up through the button.
        prompt._btnArray.emplace_back(star->GetGameObject().AddComponent<engine::Button>());
    }
    prompt._btnRate =
        GameUi::Button(*step, "_btnRate", UiPlace::At({0.0f, -90.0f}, {380.0f, 100.0f}), "Rate", GameUi::kGreen);
    // Later and Never share a row: 250 wide and centred at -140 and 140, they leave 30 units
    // between them.
    prompt._btnLater =
        GameUi::Button(*step, "_btnLater", UiPlace::At({-140.0f, -215.0f}, {250.0f, 84.0f}), "Later", GameUi::kBlue);
    prompt._btnNever =
        GameUi::Button(*step, "_btnNever", UiPlace::At({140.0f, -215.0f}, {250.0f, 84.0f}), "Never", GameUi::kGrey);
}

void BuildFeedbackStep(GameObject& panel, PanelRating& prompt) {
    // Fills the same area as the first step, so the two must not be active together; RateRoutine
    // hides one as it shows the other.
    GameObject* step = UiKit::Node(&panel.GetTransform(), "_step2", UiPlace::Fill(), false);
    prompt._step2 = step;
    GameUi::Label(*step, "Title", UiPlace::At({0.0f, 210.0f}, {560.0f, 70.0f}), "Thank you!", 52, GameUi::kInk, true);
    GameUi::Label(*step, "Subtitle", UiPlace::At({0.0f, 120.0f}, {520.0f, 100.0f}),
                  "Tell us how we can make the game better for you", 30, GameUi::kSoftInk);
    prompt._btnGiveFeedback = GameUi::Button(*step, "_btnGiveFeedback", UiPlace::At({0.0f, -40.0f}, {420.0f, 100.0f}),
                                             "Give feedback", GameUi::kGreen);
    prompt._btnNoThanks = GameUi::Button(*step, "_btnNoThanks", UiPlace::At({0.0f, -170.0f}, {300.0f, 84.0f}),
                                         "No thanks", GameUi::kGrey);
}

} // namespace

PanelRating* PanelRating::Build(engine::Transform* canvas) {
    GameObject* layer = UiKit::Layer(canvas, "PanelRating", kSortingOrder, false);
    auto* prompt = layer->AddComponent<PanelRating>();
    prompt->_goldStar = PopupArt::Star(true);
    prompt->_silverStar = PopupArt::Star(false);
    GameUi::Backdrop(*layer);
    GameObject& panel =
        GameUi::Panel(*layer, "Panel", UiPlace::At({0.0f, 0.0f}, {640.0f, 620.0f}), GameUi::kPanel)->GetGameObject();
    BuildStarStep(panel, *prompt);
    BuildFeedbackStep(panel, *prompt);
    PressGuard::Add(*layer);
    return prompt;
}

} // namespace mt
