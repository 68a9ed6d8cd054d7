// The ad manager as it behaves with no advertisement ready.
#include "ads/AdsManager.h"

#include "engine/core/Log.h"
#include "platform/Network.h"

namespace mt {

void AdsManager::Awake() { Instance = this; }

void AdsManager::OnDestroy() {
    if (Instance.Get() == this) Instance = {};
}

void AdsManager::ShowInterstitial(std::function<void()> actionDone, const std::string&, bool) {
    engine::Log::Info("ad not ready");
    actionDone();
}

bool AdsManager::AdsRewardedRedy() const { return false; }

void AdsManager::ShowRewarded(std::function<void()>, const std::string&) {}

bool AdsManager::CheckInternet() const { return platform::Network::IsReachable(); }

} // namespace mt
