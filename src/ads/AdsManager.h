// The one component through which the game asks for advertisements (interstitial, rewarded).
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <functional>
#include <string>

namespace mt {

// Until an ad network is wired in, this behaves as the ad manager does when no advertisement is
// ever ready: interstitial requests continue the caller's flow at once, rewarded ones never pay.
// It lives on the persistent service object; Instance is set when it wakes.
class AdsManager : public engine::Cloneable<AdsManager> {
public:
    static inline engine::Handle<AdsManager> Instance;

    void Awake() override;
    void OnDestroy() override;

    // Runs actionDone exactly once: here at once, since no interstitial is ever ready.
    void ShowInterstitial(std::function<void()> actionDone, const std::string& position, bool ignoreCapping);
    // Whether a rewarded advertisement is ready to show.
    bool AdsRewardedRedy() const;
    // Runs actionDone only when a reward is granted, so here never.
    void ShowRewarded(std::function<void()> actionDone, const std::string& position);
    // False only when the platform reports the network as not reachable.
    bool CheckInternet() const;
};

} // namespace mt
