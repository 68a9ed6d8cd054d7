// The daily gift popup's layout: the big gift for an ad, the small one for no thanks, and a close button.
#include "screens/PopupDaily.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "screens/PopupArt.h"
#include "screens/PopupUi.h"
#include "screens/PressGuard.h"

#include <string>

namespace mt {

namespace {

using engine::GameObject;

constexpr int kSortingOrder = 20;

void BuildWatchAds(GameObject& panel, PopupDaily& popup) {
    popup.BtnWatchAds =
        PopupUi::Button(panel, "BtnWatchAds", PopupPlace::At({0.0f, -120.0f}, {480.0f, 124.0f}), "", PopupUi::kGreen);
    GameObject& face = popup.BtnWatchAds->GetGameObject();
    engine::Image* badge =
        PopupUi::Panel(face, "AdBadge", PopupPlace::At({-170.0f, 0.0f}, {84.0f, 56.0f}), PopupUi::kWhite);
    badge->SetRaycastTarget(false);
    PopupUi::Label(badge->GetGameObject(), "Label", PopupPlace::Fill(), "AD", 30, PopupUi::kGreen, true);
    PopupUi::Icon(face, "Coin", PopupPlace::At({-70.0f, 0.0f}, {64.0f, 64.0f}), PopupArt::Coin());
    PopupUi::Label(face, "Amount", PopupPlace::At({70.0f, 0.0f}, {220.0f, 80.0f}),
                   std::to_string(PopupDaily::kGoldWatchAds), 52, PopupUi::kWhite, true);
}

} // namespace

PopupDaily* PopupDaily::Build(engine::Transform* canvas) {
    // Built inactive so that the popup wakes with its buttons set; it decides on its first frame.
    GameObject* layer = PopupUi::Layer(canvas, "PopupDaily", kSortingOrder, false);
    auto* popup = layer->AddComponent<PopupDaily>();
    PopupUi::Backdrop(*layer);
    GameObject& panel = PopupUi::Panel(*layer, "Panel", PopupPlace::At({0.0f, 0.0f}, {620.0f, 720.0f}), PopupUi::kPanel)
                            ->GetGameObject();
    PopupUi::Label(panel, "Title", PopupPlace::At({0.0f, 280.0f}, {540.0f, 80.0f}), "Daily Gift", 60, PopupUi::kOrange,
                   true);
    PopupUi::Label(panel, "Subtitle", PopupPlace::At({0.0f, 210.0f}, {540.0f, 50.0f}), "Come back every day for gold!",
                   30, PopupUi::kSoftInk);
    PopupUi::Icon(panel, "Glow", PopupPlace::At({0.0f, 70.0f}, {250.0f, 250.0f}), PopupArt::Disc(),
                  {PopupUi::kGold.r, PopupUi::kGold.g, PopupUi::kGold.b, 0.25f});
    PopupUi::Icon(panel, "Gift", PopupPlace::At({0.0f, 70.0f}, {170.0f, 170.0f}), PopupArt::Coin());
    BuildWatchAds(panel, *popup);
    popup->BtnNoThank = PopupUi::Button(panel, "BtnNoThank", PopupPlace::At({0.0f, -260.0f}, {400.0f, 84.0f}),
                                        "No thanks, take " + std::to_string(kGoldNoThank), PopupUi::kGrey);
    popup->BtnClose = PopupUi::CloseButton(panel, "BtnClose", {-36.0f, -36.0f});
    PressGuard::Add(*layer);
    layer->SetActive(true);
    return popup;
}

} // namespace mt
