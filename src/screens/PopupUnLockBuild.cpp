// The unlock popup's layout: the price in coins, a watch-ad button and a close button.
#include "screens/PopupUnLock.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/GameUi.h"

namespace mt {

using engine::UiKit;
using engine::UiPlace;

namespace {
// Builds the unlock popup's objects on a hidden layer and stores the ones PopupUnLock works with
// in its handles. Its Awake skips empty button handles, so the three buttons must be set before it
// runs or they get no listener. The price and the notice hold starting values until SetUp fills
// them in.
constexpr int kSortingOrder = 20;
} // namespace

PopupUnLock* PopupUnLock::Build(engine::Transform* canvas) {
    engine::GameObject* layer = UiKit::Layer(canvas, "PopupUnLock", kSortingOrder, false);
    auto* popup = layer->AddComponent<PopupUnLock>();
    GameUi::Backdrop(*layer);
    engine::GameObject& panel =
        GameUi::Panel(*layer, "Panel", UiPlace::At({0.0f, 0.0f}, {600.0f, 540.0f}), GameUi::kPanel)->GetGameObject();
    GameUi::Label(panel, "Title", UiPlace::At({0.0f, 190.0f}, {520.0f, 80.0f}), "Unlock model", 54, GameUi::kInk, true);
    popup->btnUnLockByCoin =
        GameUi::Button(panel, "btnUnLockByCoin", UiPlace::At({0.0f, 40.0f}, {420.0f, 116.0f}), "", GameUi::kOrange);
    // The amount sits inside the button, whose own label is empty, and turns white to stand out on
    // orange.
    popup->txtCoin = GameUi::CoinAmount(popup->btnUnLockByCoin->GetGameObject(), "txtCoin",
                                        UiPlace::At({0.0f, 0.0f}, {260.0f, 80.0f}), "0", 48);
    popup->txtCoin->SetColor(GameUi::kWhite);
    // Fits between the buttons: the coin button ends at 40 - 58 = -18, the notice covers -28 to
    // -72, and the ad button starts at -103.
    engine::Text* shortOfCoins = GameUi::Label(panel, "EnoughCoin", UiPlace::At({0.0f, -50.0f}, {520.0f, 44.0f}),
                                               "Not enough coins yet", 28, GameUi::kPink);
    popup->EnoughCoin = &shortOfCoins->GetGameObject();
    popup->btnUnLockByWatchAds = GameUi::Button(
        panel, "btnUnLockByWatchAds", UiPlace::At({0.0f, -155.0f}, {420.0f, 104.0f}), "Watch an ad", GameUi::kGreen);
    popup->btnClose = GameUi::CloseButton(panel, "btnClose", {-36.0f, -36.0f});
    return popup;
}

} // namespace mt
