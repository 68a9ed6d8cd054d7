// The rating prompt's layout: the star step (five stars, rate, later, never) and the feedback step.
#include "screens/PanelRating.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "screens/PopupArt.h"
#include "screens/PopupUi.h"
#include "screens/PressGuard.h"

#include <string>

namespace mt {

namespace {

using engine::GameObject;

constexpr int kSortingOrder = 30; // over the reward popup, which may open behind the feedback step
constexpr int kStars = 5;
constexpr float kStarSize = 96.0f;
constexpr float kStarSpacing = 108.0f;

void BuildStarStep(GameObject& panel, PanelRating& prompt) {
    GameObject* step = PopupUi::Node(&panel.GetTransform(), "_step1", PopupPlace::Fill());
    prompt._step1 = step;
    PopupUi::Label(*step, "Title", PopupPlace::At({0.0f, 230.0f}, {560.0f, 70.0f}), "Enjoying the game?", 48,
                   PopupUi::kInk, true);
    PopupUi::Label(*step, "Subtitle", PopupPlace::At({0.0f, 170.0f}, {560.0f, 44.0f}), "Tap a star to rate us", 30,
                   PopupUi::kSoftInk);
    for (int i = 0; i < kStars; ++i) {
        const float x = (static_cast<float>(i) - (kStars - 1) * 0.5f) * kStarSpacing;
        auto* star = PopupUi::Node(&step->GetTransform(), "Star" + std::to_string(i + 1),
                                   PopupPlace::At({x, 50.0f}, glm::vec2(kStarSize)))
                         ->AddComponent<engine::Image>();
        star->SetSprite(prompt._silverStar);
        star->SetPreserveAspect(true);
        prompt._btnArray.emplace_back(star->GetGameObject().AddComponent<engine::Button>());
    }
    prompt._btnRate =
        PopupUi::Button(*step, "_btnRate", PopupPlace::At({0.0f, -90.0f}, {380.0f, 100.0f}), "Rate", PopupUi::kGreen);
    prompt._btnLater = PopupUi::Button(*step, "_btnLater", PopupPlace::At({-140.0f, -215.0f}, {250.0f, 84.0f}), "Later",
                                       PopupUi::kBlue);
    prompt._btnNever = PopupUi::Button(*step, "_btnNever", PopupPlace::At({140.0f, -215.0f}, {250.0f, 84.0f}), "Never",
                                       PopupUi::kGrey);
}

void BuildFeedbackStep(GameObject& panel, PanelRating& prompt) {
    GameObject* step = PopupUi::Node(&panel.GetTransform(), "_step2", PopupPlace::Fill(), false);
    prompt._step2 = step;
    PopupUi::Label(*step, "Title", PopupPlace::At({0.0f, 210.0f}, {560.0f, 70.0f}), "Thank you!", 52, PopupUi::kInk,
                   true);
    PopupUi::Label(*step, "Subtitle", PopupPlace::At({0.0f, 120.0f}, {520.0f, 100.0f}),
                   "Tell us how we can make the game better for you", 30, PopupUi::kSoftInk);
    prompt._btnGiveFeedback = PopupUi::Button(
        *step, "_btnGiveFeedback", PopupPlace::At({0.0f, -40.0f}, {420.0f, 100.0f}), "Give feedback", PopupUi::kGreen);
    prompt._btnNoThanks = PopupUi::Button(*step, "_btnNoThanks", PopupPlace::At({0.0f, -170.0f}, {300.0f, 84.0f}),
                                          "No thanks", PopupUi::kGrey);
}

} // namespace

PanelRating* PanelRating::Build(engine::Transform* canvas) {
    GameObject* layer = PopupUi::Layer(canvas, "PanelRating", kSortingOrder, false);
    auto* prompt = layer->AddComponent<PanelRating>();
    prompt->_goldStar = PopupArt::Star(true);
    prompt->_silverStar = PopupArt::Star(false);
    PopupUi::Backdrop(*layer);
    GameObject& panel = PopupUi::Panel(*layer, "Panel", PopupPlace::At({0.0f, 0.0f}, {640.0f, 620.0f}), PopupUi::kPanel)
                            ->GetGameObject();
    BuildStarStep(panel, *prompt);
    BuildFeedbackStep(panel, *prompt);
    PressGuard::Add(*layer);
    return prompt;
}

} // namespace mt
