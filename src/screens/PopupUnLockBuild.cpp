// The unlock popup's layout: the price in coins, a watch-ad button and a close button.
#include "screens/PopupUnLock.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/PopupUi.h"

namespace mt {

namespace {
constexpr int kSortingOrder = 20;
} // namespace

PopupUnLock* PopupUnLock::Build(engine::Transform* canvas) {
    engine::GameObject* layer = PopupUi::Layer(canvas, "PopupUnLock", kSortingOrder, false);
    auto* popup = layer->AddComponent<PopupUnLock>();
    PopupUi::Backdrop(*layer);
    engine::GameObject& panel =
        PopupUi::Panel(*layer, "Panel", PopupPlace::At({0.0f, 0.0f}, {600.0f, 540.0f}), PopupUi::kPanel)
            ->GetGameObject();
    PopupUi::Label(panel, "Title", PopupPlace::At({0.0f, 190.0f}, {520.0f, 80.0f}), "Unlock model", 54, PopupUi::kInk,
                   true);
    popup->btnUnLockByCoin = PopupUi::Button(panel, "btnUnLockByCoin", PopupPlace::At({0.0f, 40.0f}, {420.0f, 116.0f}),
                                             "", PopupUi::kOrange);
    popup->txtCoin = PopupUi::CoinAmount(popup->btnUnLockByCoin->GetGameObject(), "txtCoin",
                                         PopupPlace::At({0.0f, 0.0f}, {260.0f, 80.0f}), "0", 48);
    popup->txtCoin->SetColor(PopupUi::kWhite);
    engine::Text* shortOfCoins = PopupUi::Label(panel, "EnoughCoin", PopupPlace::At({0.0f, -50.0f}, {520.0f, 44.0f}),
                                                "Not enough coins yet", 28, PopupUi::kPink);
    popup->EnoughCoin = &shortOfCoins->GetGameObject();
    popup->btnUnLockByWatchAds =
        PopupUi::Button(panel, "btnUnLockByWatchAds", PopupPlace::At({0.0f, -155.0f}, {420.0f, 104.0f}), "Watch an ad",
                        PopupUi::kGreen);
    popup->btnClose = PopupUi::CloseButton(panel, "btnClose", {-36.0f, -36.0f});
    return popup;
}

} // namespace mt
