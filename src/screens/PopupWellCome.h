// The welcome screen: first-run flags, the persistent services, and the game scene loaded behind a filling bar.
#pragma once

#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
}

namespace mt {

// Sits in the start-up scene. Its routine runs once, on its first frame: it creates the
// services from the "Services" template (kept across scene loads), loads the game scene in the
// background with its activation held back, fills the bar over 6 s, asks for the app-open ad
// and then lets the game scene take over. Deactivating the screen ends the routine.
class PopupWellCome : public engine::Component {
public:
    // A full-screen canvas of that order with the backdrop, a scatter of coloured beads and the
    // title; nothing on it takes the pointer.
    static engine::GameObject* Build(engine::Transform* parent, const std::string& name, int sortingOrder, bool active);
    // The loading bar near the bottom, with its caption; returns the fill image.
    static engine::Image* LoadingBar(engine::GameObject& screen);

    static constexpr int kGameScene = 1;
    static constexpr float kWaitSeconds = 6.0f;
    static constexpr int kFrameRate = 60;
    static constexpr const char* kServicesPath = "Services";

    engine::Handle<engine::Image> _imgFillLoading;

    void Awake() override;
    void Start() override;

    void OnClickButtonPlay();

private:
    engine::Routine Welcome();
};

} // namespace mt
