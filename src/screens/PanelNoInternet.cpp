// The no-connection panel: the per-frame reachability watch and the way to the Wi-Fi settings.
#include "screens/PanelNoInternet.h"

#include "ads/AdsManager.h"
#include "core/GamePlayController.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "platform/Network.h"
#include "platform/OsBridge.h"
#include "services/RemoteConfigControl.h"

#include <exception>

namespace mt {

// Watches the connection every frame and switches between two states held in isShow. While hidden,
// the panel opens if the network is unreachable and the config blocks offline play; while shown,
// it waits only for the network to return. Opening pauses the play controller and closing resumes
// it, using the assigned controller or else the global one. The component must sit outside
// _content, since hiding its own object would stop the watch.
GamePlayController* PanelNoInternet::Play() const {
    return _gamePlayController ? _gamePlayController.Get() : GamePlayController::I();
}

void PanelNoInternet::Awake() {
    // The listener holds a handle instead of a bare pointer, so a click after the panel is gone
    // does nothing.
    const engine::Handle<PanelNoInternet> self(this);
    if (btnOk)
        btnOk->AddListener([self] {
            if (self) self->OnBtnOkClicked();
        });
}

void PanelNoInternet::Update() {
    const bool reachable = platform::Network::IsReachable();
    if (isShow) {
        if (reachable) OnHide();
        return;
    }
    const RemoteConfigControl* config = RemoteConfigControl::Instance.Get();
    const bool blockOffline =
        config != nullptr ? config->offline_play_on_off : RemoteConfigControl::kDefaultOfflinePlayOnOff;
    if (!reachable && blockOffline) OnShow();
}

void PanelNoInternet::OnShow() {
    if (GamePlayController* play = Play()) play->isPause = true;
    if (_content) _content->SetActive(true);
    isShow = true;
}

void PanelNoInternet::OnHide() {
    if (GamePlayController* play = Play()) play->isPause = false;
    isShow = false;
    if (_content) _content->SetActive(false);
    // The connection is back at this point, so ad set-up that may have failed offline gets another
    // try.
    if (AdsManager* ads = AdsManager::Instance.Get()) ads->TryInitAndRequestAd();
}

void PanelNoInternet::OnBtnOkClicked() {
    try {
        platform::OsBridge* os = platform::OsBridge::Current();
        if (os == nullptr) {
            engine::Log::Error("PanelNoInternet: no system bridge to open the Wi-Fi settings");
            return;
        }
        // The panel stays open after this; Update closes it once the network is reachable.
        os->OpenWifiSettings();
    } catch (const std::exception& e) {
        engine::Log::Error("PanelNoInternet: opening the Wi-Fi settings failed: {}", e.what());
    }
}

} // namespace mt
