// The daily gift popup's layout: the big gift for an ad, the small one for no thanks, and a close button.
#include "screens/PopupDaily.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "screens/GameUi.h"
#include "screens/PopupArt.h"
#include "screens/PressGuard.h"

#include <string>

namespace mt {

using engine::UiKit;
using engine::UiPlace;

namespace {

using engine::GameObject;

// Lays out the daily gift popup and returns it already active. Build creates an inactive layer,
// adds the PopupDaily component, fills a panel with the texts, the coin picture and the three exit
// buttons, and switches the layer on at the end. Both gift amounts shown are made from the
// constants that PopupDaily pays out, so text and payment change together. Whether the popup stays
// visible is decided later by PopupDaily::Start.
constexpr int kSortingOrder = 20;

void BuildWatchAds(GameObject& panel, PopupDaily& popup) {
    // The button's own caption is empty because its face is put together from children: the badge,
    // the coin and the amount.
    popup.BtnWatchAds =
        GameUi::Button(panel, "BtnWatchAds", UiPlace::At({0.0f, -120.0f}, {480.0f, 124.0f}), "", GameUi::kGreen);
    GameObject& face = popup.BtnWatchAds->GetGameObject();
    engine::Image* badge = GameUi::Panel(face, "AdBadge", UiPlace::At({-170.0f, 0.0f}, {84.0f, 56.0f}), GameUi::kWhite);
    // The badge lies on top of the button, so it must not catch presses meant for it.
    badge->SetRaycastTarget(false);
    GameUi::Label(badge->GetGameObject(), "Label", UiPlace::Fill(), "AD", 30, GameUi::kGreen, true);
    UiKit::Icon(face, "Coin", UiPlace::At({-70.0f, 0.0f}, {64.0f, 64.0f}), PopupArt::Coin());
    GameUi::Label(face, "Amount", UiPlace::At({70.0f, 0.0f}, {220.0f, 80.0f}),
                  std::to_string(PopupDaily::kGoldWatchAds), 52, GameUi::kWhite, true);
}

} // namespace

PopupDaily* PopupDaily::Build(engine::Transform* canvas) {
    // Built inactive so that the popup wakes with its buttons set; it decides on its first frame.
    GameObject* layer = UiKit::Layer(canvas, "PopupDaily", kSortingOrder, false);
    auto* popup = layer->AddComponent<PopupDaily>();
    GameUi::Backdrop(*layer);
    GameObject& panel =
        GameUi::Panel(*layer, "Panel", UiPlace::At({0.0f, 0.0f}, {620.0f, 720.0f}), GameUi::kPanel)->GetGameObject();
    GameUi::Label(panel, "Title", UiPlace::At({0.0f, 280.0f}, {540.0f, 80.0f}), "Daily Gift", 60, GameUi::kOrange,
                  true);
    GameUi::Label(panel, "Subtitle", UiPlace::At({0.0f, 210.0f}, {540.0f, 50.0f}), "Come back every day for gold!", 30,
                  GameUi::kSoftInk);
    // The white disc takes its colour from the tint, here gold at a quarter opacity. It shares its
    // centre with the 170-wide coin made next and shows 40 units beyond it on each side.
    UiKit::Icon(panel, "Glow", UiPlace::At({0.0f, 70.0f}, {250.0f, 250.0f}), PopupArt::Disc(),
                {GameUi::kGold.r, GameUi::kGold.g, GameUi::kGold.b, 0.25f});
    UiKit::Icon(panel, "Gift", UiPlace::At({0.0f, 70.0f}, {170.0f, 170.0f}), PopupArt::Coin());
    BuildWatchAds(panel, *popup);
    // Built visible; PopupDaily::Start hides it and ShowBtnNoThanks brings it back after the
    // delay.
    popup->BtnNoThank = GameUi::Button(panel, "BtnNoThank", UiPlace::At({0.0f, -260.0f}, {400.0f, 84.0f}),
                                       "No thanks, take " + std::to_string(kGoldNoThank), GameUi::kGrey);
    popup->BtnClose = GameUi::CloseButton(panel, "BtnClose", {-36.0f, -36.0f});
    PressGuard::Add(*layer);
    // Has to come after the buttons are assigned: Awake binds the click handlers to the handles it
    // finds, and a button assigned later would get none.
    layer->SetActive(true);
    return popup;
}

} // namespace mt
