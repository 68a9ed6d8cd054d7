// The remote pacing values and switches: cached values at once, server values once fetched and activated.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "platform/RemoteConfigService.h"

#include <functional>
#include <string>

namespace mt {

// Consumers read the fields through Instance at the moment they need a value. The fields hold
// the cache (or the built-in defaults) from wake-up on; a successful fetch, once activated,
// replaces them and rewrites the cache. A fetched value that is not usable keeps the field's
// value: a number that is not finite or does not fit an int, an identifier not of the ad
// network's shape; negative times become 0.
class RemoteConfigControl : public engine::Cloneable<RemoteConfigControl> {
public:
    static constexpr bool kDefaultOpenAdOnOff = true;
    static constexpr bool kDefaultOfflinePlayOnOff = true;
    static constexpr int kDefaultInterAdCappingTime = 30;
    static constexpr int kDefaultOpenAdCappingTime = 30;
    static constexpr int kDefaultInterAdLoopTime = 30;
    static constexpr int kDefaultTimePauseToShowAOA = 15;

    static inline engine::Handle<RemoteConfigControl> Instance;

    std::function<void()> OnFetchDone;
    bool open_ad_on_off = kDefaultOpenAdOnOff;
    int inter_ad_capping_time = kDefaultInterAdCappingTime;
    int open_ad_capping_time = kDefaultOpenAdCappingTime;
    std::string OPEN_AD_UNIT_ID;
    std::string NATIVE_AD_UNIT_ID;
    int inter_ad_loop_time = kDefaultInterAdLoopTime;
    int time_pause_to_show_AOA = kDefaultTimePauseToShowAOA;
    bool offline_play_on_off = kDefaultOfflinePlayOnOff;

    void Awake() override;
    void OnDestroy() override;

    // Registers the current values as the service's defaults and starts a fetch.
    void Init();
    void FetchDataAsync();

private:
    void LoadCache();
    void FetchComplete(platform::RemoteTaskOutcome outcome);
    void RefrectProperties();
    void SaveData() const;
};

} // namespace mt
