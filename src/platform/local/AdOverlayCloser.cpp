// The closer of full-screen advertisements for unattended runs.
#include "platform/local/AdOverlayCloser.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "platform/local/AdOverlay.h"

namespace platform {

AdOverlayCloser* AdOverlayCloser::Create() {
    engine::GameObject* object = engine::GameObject::Create("AdOverlayCloser");
    engine::GameObject::DontDestroyOnLoad(object);
    return object->AddComponent<AdOverlayCloser>();
}

void AdOverlayCloser::Update() {
    AdOverlay* overlay = AdOverlay::OnScreen();
    if (overlay == nullptr) return;
    if (seen_.Get() != overlay) {
        seen_ = overlay; // shown this frame: it is drawn before it is closed
        return;
    }
    if (overlay->Format() == AdFormat::Rewarded && !overlay->RewardEarned()) return;
    if (!engine::Button::Press(AdOverlay::kCloseButton)) {
        engine::Log::Warn("Unattended run: the advertisement's close button does not react; closing it directly");
        overlay->Close();
    }
    ++closed_;
    seen_ = {};
}

} // namespace platform
