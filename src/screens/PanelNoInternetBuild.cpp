// The no-connection panel's layout: a covering message with a button to the Wi-Fi settings.
#include "screens/PanelNoInternet.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "screens/PopupArt.h"
#include "screens/PopupUi.h"
#include "screens/PressGuard.h"

namespace mt {

namespace {
constexpr int kSortingOrder = 100; // above every screen and popup of the game, below the ads
} // namespace

PanelNoInternet* PanelNoInternet::Build(engine::Transform* canvas) {
    // Built inactive so that the watcher wakes with its button set.
    engine::GameObject* layer = PopupUi::Layer(canvas, "PanelNoInternet", kSortingOrder, false);
    auto* panelNoInternet = layer->AddComponent<PanelNoInternet>();
    engine::GameObject* content = PopupUi::Node(&layer->GetTransform(), "_content", PopupPlace::Fill(), false);
    panelNoInternet->_content = content;
    PopupUi::Backdrop(*content)->SetColor({0.06f, 0.07f, 0.13f, 0.82f});
    engine::GameObject& panel =
        PopupUi::Panel(*content, "Panel", PopupPlace::At({0.0f, 0.0f}, {600.0f, 560.0f}), PopupUi::kPanel)
            ->GetGameObject();
    engine::Image* badge = PopupUi::Icon(panel, "Badge", PopupPlace::At({0.0f, 170.0f}, {130.0f, 130.0f}),
                                         PopupArt::Disc(), PopupUi::kPink);
    PopupUi::Label(badge->GetGameObject(), "Mark", PopupPlace::Fill(), "!", 84, PopupUi::kWhite, true);
    PopupUi::Label(panel, "Title", PopupPlace::At({0.0f, 50.0f}, {520.0f, 70.0f}), "No connection", 50, PopupUi::kInk,
                   true);
    PopupUi::Label(panel, "Message", PopupPlace::At({0.0f, -40.0f}, {500.0f, 90.0f}),
                   "Please check your internet connection and try again", 30, PopupUi::kSoftInk);
    panelNoInternet->btnOk = PopupUi::Button(panel, "btnOk", PopupPlace::At({0.0f, -180.0f}, {400.0f, 100.0f}),
                                             "Wi-Fi settings", PopupUi::kBlue);
    PressGuard::Add(*content);
    layer->SetActive(true);
    return panelNoInternet;
}

} // namespace mt
