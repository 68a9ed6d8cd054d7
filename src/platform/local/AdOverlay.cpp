// The local ad network's full-screen advertisement.
#include "platform/local/AdOverlay.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "platform/local/LocalUi.h"

#include <fmt/format.h>

#include <cmath>

namespace platform {

namespace {
// Builds a full-screen ad from LocalUi parts and reports what happens to it through two callbacks.
// Show sets up the overlay and its controls; for a rewarded format, Update then counts down until
// Earn runs the reward callback. Close ends the overlay, whether pressed or called directly. The
// flags earned_ and closed_ keep each callback to one call per overlay.
constexpr int kSortingOrder = 1000; // above every screen of the game
const glm::vec4 kBackdrop{0.08f, 0.08f, 0.12f, 0.96f};

const char* Title(AdFormat format) {
    switch (format) {
    case AdFormat::Rewarded:
        return "Rewarded advertisement";
    case AdFormat::AppOpen:
        return "App-open advertisement";
    default:
        return "Advertisement";
    }
}
} // namespace

AdOverlay* AdOverlay::Show(AdFormat format, double rewardSeconds, Callbacks callbacks) {
    engine::GameObject* root = LocalUi::Screen("AdOverlay", kSortingOrder);
    LocalUi::Panel(*root, "AdBackdrop", UiPlace::Fill(), kBackdrop);
    LocalUi::Label(*root, "AdTitle", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 120.0f}, {600.0f, 80.0f}}, Title(format), 40);
    auto* overlay = root->AddComponent<AdOverlay>();
    overlay->format_ = format;
    overlay->callbacks_ = std::move(callbacks);
    onScreen_ = overlay;
    // The button's callback holds a handle instead of the raw pointer, so a press after the
    // overlay is gone finds null and does nothing.
    engine::Handle<AdOverlay> self(overlay);
    LocalUi::Button(*root, kCloseButton, {{1.0f, 1.0f}, {1.0f, 1.0f}, {-90.0f, -70.0f}, {140.0f, 80.0f}}, "Close",
                    [self] {
                        if (AdOverlay* o = self.Get()) o->Close();
                    });
    if (format == AdFormat::Rewarded) {
        overlay->remaining_ = rewardSeconds;
        overlay->countdown_ =
            LocalUi::Label(*root, "AdCountdown", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 60.0f}}, "", 30);
        // With no time to watch, the reward callback runs here, before Show has returned the
        // overlay.
        if (rewardSeconds <= 0.0) overlay->Earn();
        overlay->ShowRemaining();
    }
    return overlay;
}

void AdOverlay::Close() {
    if (closed_) return;
    // Set before the callback, so a Close from inside onClosed returns at once. onScreen_ is
    // cleared first as well, so that handler can show another ad.
    closed_ = true;
    if (onScreen_.Get() == this) onScreen_ = {};
    if (callbacks_.onClosed) callbacks_.onClosed();
    engine::GameObject::Destroy(&GetGameObject());
}

void AdOverlay::WatchToEnd() {
    if (format_ != AdFormat::Rewarded || closed_) return;
    remaining_ = 0.0;
    Earn();
    ShowRemaining();
}

void AdOverlay::Update() {
    if (format_ != AdFormat::Rewarded || earned_ || closed_) return;
    remaining_ -= engine::World::Current().GetClock().UnscaledDeltaTime();
    if (remaining_ <= engine::kTimeEpsilon) Earn();
    ShowRemaining();
}

void AdOverlay::Earn() {
    if (earned_) return;
    earned_ = true;
    if (callbacks_.onRewardEarned) callbacks_.onRewardEarned();
}

void AdOverlay::ShowRemaining() {
    engine::Text* label = countdown_.Get();
    if (label == nullptr) return;
    // Rounded up, so 4.2 s left reads 5 and 0 appears only once the reward is earned.
    const int seconds = earned_ ? 0 : static_cast<int>(std::ceil(remaining_));
    if (seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    label->SetText(earned_ ? "Reward earned: close to continue" : fmt::format("Reward in {} s", seconds));
}

} // namespace platform
