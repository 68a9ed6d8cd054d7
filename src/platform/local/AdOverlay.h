// A full-screen advertisement of the local ad network, with its close button and, for rewards, a timer.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "platform/AdMediation.h"

#include <functional>

namespace engine {
class Text;
}

namespace platform {

// Covers the whole game (its backdrop swallows every press) until closed. A rewarded ad counts
// its watch time in unscaled seconds; closing it before the end earns nothing. Headless runs
// press "BtnCloseAd" by name, or call Close() / WatchToEnd().
class AdOverlay : public engine::Component {
public:
    static constexpr const char* kCloseButton = "BtnCloseAd";

    struct Callbacks {
        std::function<void()> onRewardEarned;
        std::function<void()> onClosed;
    };

    // The overlay of the format, on screen from now on; rewardSeconds counts for rewarded ads only.
    static AdOverlay* Show(AdFormat format, double rewardSeconds, Callbacks callbacks);
    // The overlay on screen now, or nullptr.
    static AdOverlay* OnScreen() { return onScreen_.Get(); }

    void Close();
    // Skips the rest of the watch time (a rewarded ad is earned at once).
    void WatchToEnd();
    bool RewardEarned() const { return earned_; }
    AdFormat Format() const { return format_; }

    void Update() override;

private:
    void Earn();
    void ShowRemaining();

    static inline engine::Handle<AdOverlay> onScreen_;

    AdFormat format_ = AdFormat::Interstitial;
    double remaining_ = 0.0;
    int shownSeconds_ = -1;
    bool earned_ = false;
    bool closed_ = false;
    Callbacks callbacks_;
    engine::Handle<engine::Text> countdown_;
};

} // namespace platform
