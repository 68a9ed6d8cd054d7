// The no-connection panel's layout: a covering message with a button to the Wi-Fi settings.
#include "screens/PanelNoInternet.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "screens/GameUi.h"
#include "screens/PopupArt.h"
#include "screens/PressGuard.h"

namespace mt {

using engine::UiKit;
using engine::UiPlace;

namespace {
constexpr int kSortingOrder = 100; // above every screen and popup of the game, below the ads
} // namespace

PanelNoInternet* PanelNoInternet::Build(engine::Transform* canvas) {
    // Built inactive so that the watcher wakes with its button set.
    engine::GameObject* layer = UiKit::Layer(canvas, "PanelNoInternet", kSortingOrder, false);
    auto* panelNoInternet = layer->AddComponent<PanelNoInternet>();
    engine::GameObject* content = UiKit::Node(&layer->GetTransform(), "_content", UiPlace::Fill(), false);
    panelNoInternet->_content = content;
    GameUi::Backdrop(*content)->SetColor({0.06f, 0.07f, 0.13f, 0.82f});
    engine::GameObject& panel =
        GameUi::Panel(*content, "Panel", UiPlace::At({0.0f, 0.0f}, {600.0f, 560.0f}), GameUi::kPanel)->GetGameObject();
    engine::Image* badge =
        UiKit::Icon(panel, "Badge", UiPlace::At({0.0f, 170.0f}, {130.0f, 130.0f}), PopupArt::Disc(), GameUi::kPink);
    GameUi::Label(badge->GetGameObject(), "Mark", UiPlace::Fill(), "!", 84, GameUi::kWhite, true);
    GameUi::Label(panel, "Title", UiPlace::At({0.0f, 50.0f}, {520.0f, 70.0f}), "No connection", 50, GameUi::kInk, true);
    GameUi::Label(panel, "Message", UiPlace::At({0.0f, -40.0f}, {500.0f, 90.0f}),
                  "Please check your internet connection and try again", 30, GameUi::kSoftInk);
    panelNoInternet->btnOk =
        GameUi::Button(panel, "btnOk", UiPlace::At({0.0f, -180.0f}, {400.0f, 100.0f}), "Wi-Fi settings", GameUi::kBlue);
    PressGuard::Add(*content);
    layer->SetActive(true);
    return panelNoInternet;
}

} // namespace mt
