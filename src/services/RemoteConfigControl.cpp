// Remote values: the cache in the preferences store, the fetch, and checking what the server sent.
#include "services/RemoteConfigControl.h"

#include "engine/core/Log.h"
#include "engine/storage/PrefsStore.h"
#include "platform/DateTimeText.h"
#include "platform/Settings.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace mt {

namespace {

// Remote keys; the cache uses the same names except for the loop period.
constexpr const char* kOpenAdOnOff = "open_ad_on_off";
constexpr const char* kOfflinePlayOnOff = "offline_play_on_off";
constexpr const char* kInterAdCappingTime = "inter_ad_capping_time";
constexpr const char* kOpenAdCappingTime = "open_ad_capping_time";
constexpr const char* kAdsIntersLoop = "ads_inters_loop";
// Used by LoadCache and SaveData only; Init and RefrectProperties address the same field by
// kAdsIntersLoop. The two names must not be swapped, or the cached period would no longer be
// found.
constexpr const char* kInterAdLoopTimeCache = "inter_ad_loop_time";
constexpr const char* kTimePauseToShowAOA = "time_pause_to_show_AOA";
constexpr const char* kOpenAdUnitId = "OPEN_AD_UNIT_ID";
constexpr const char* kNativeAdUnitId = "NATIVE_AD_UNIT_ID";

// Turns the exception for an unavailable store into nullptr, so that loading and saving can simply
// be skipped.
engine::PrefsStore* Prefs() {
    try {
        return &engine::PrefsStore::Current();
    } catch (const std::logic_error&) {
        return nullptr;
    }
}

// Flags are stored as integers and only 1 counts as true, so a stored 0 or 2 reads as false. The
// fallback applies only when the key is absent.
bool CachedBool(const engine::PrefsStore& prefs, const char* key, bool fallback) {
    return prefs.HasKey(key) ? prefs.GetInt(key) == 1 : fallback;
}

// A time in seconds from the server: truncated toward zero, negative times as 0, anything that
// is not a finite number an int can hold keeps the current value.
int RemoteSeconds(const platform::RemoteConfigService& service, const char* key, int current) {
    const std::optional<double> value = service.GetValue(key).DoubleValue();
    // Rejects a missing value, NaN and the infinities before any arithmetic is done on them.
    if (!value || !std::isfinite(*value)) return current;
    const double whole = std::trunc(*value);
    // The range is tested while the value is still a double, because converting one that does not
    // fit an int is undefined behaviour. For example 45.9 becomes 45 and -7.2 becomes 0, while
    // 3000000000 keeps the current value.
    if (whole > std::numeric_limits<int>::max() || whole < std::numeric_limits<int>::min()) return current;
    return whole < 0.0 ? 0 : static_cast<int>(whole);
}

bool RemoteBool(const platform::RemoteConfigService& service, const char* key, bool current) {
    return service.GetValue(key).BooleanValue().value_or(current);
}

// An id that fails the settings' check never replaces the one in use.
std::string RemoteUnitId(const platform::RemoteConfigService& service, const char* key, const std::string& current) {
    const std::string value = service.GetValue(key).StringValue();
    return platform::Settings::IsNetworkAdUnitId(value) ? value : current;
}

} // namespace

// The cache is read on waking, so the fields hold the last saved values before any fetch is
// started.
void RemoteConfigControl::Awake() {
    Instance = this;
    LoadCache();
}

void RemoteConfigControl::OnDestroy() {
    if (Instance.Get() == this) Instance = {};
}

void RemoteConfigControl::LoadCache() {
    const platform::Settings& settings = platform::Settings::Current();
    // The built-in ids are assigned first because they serve twice: they remain when there is no
    // store, and they are the fallbacks for the two GetString calls below.
    OPEN_AD_UNIT_ID = settings.builtInAdUnitIdA;
    NATIVE_AD_UNIT_ID = settings.builtInAdUnitIdB;
    const engine::PrefsStore* prefs = Prefs();
    if (prefs == nullptr) return;
    open_ad_on_off = CachedBool(*prefs, kOpenAdOnOff, kDefaultOpenAdOnOff);
    offline_play_on_off = CachedBool(*prefs, kOfflinePlayOnOff, kDefaultOfflinePlayOnOff);
    inter_ad_capping_time = prefs->GetInt(kInterAdCappingTime, kDefaultInterAdCappingTime);
    open_ad_capping_time = prefs->GetInt(kOpenAdCappingTime, kDefaultOpenAdCappingTime);
    inter_ad_loop_time = prefs->GetInt(kInterAdLoopTimeCache, kDefaultInterAdLoopTime);
    time_pause_to_show_AOA = prefs->GetInt(kTimePauseToShowAOA, kDefaultTimePauseToShowAOA);
    OPEN_AD_UNIT_ID = prefs->GetString(kOpenAdUnitId, OPEN_AD_UNIT_ID);
    NATIVE_AD_UNIT_ID = prefs->GetString(kNativeAdUnitId, NATIVE_AD_UNIT_ID);
}

// Expects LoadCache to have run, since the service receives the current fields as its defaults:
// the values saved by an earlier run where there are any, otherwise the built-in ones.
void RemoteConfigControl::Init() {
    platform::RemoteConfigService* service = platform::RemoteConfigService::Current();
    if (service == nullptr) return;
    const platform::RemoteDefaults defaults = {
        {kOpenAdOnOff, open_ad_on_off},
        {kOfflinePlayOnOff, offline_play_on_off},
        {kInterAdCappingTime, inter_ad_capping_time},
        {kOpenAdCappingTime, open_ad_capping_time},
        {kOpenAdUnitId, OPEN_AD_UNIT_ID},
        {kNativeAdUnitId, NATIVE_AD_UNIT_ID},
        {kAdsIntersLoop, inter_ad_loop_time},
        {kTimePauseToShowAOA, time_pause_to_show_AOA},
    };
    engine::Log::Info("RemoteConfig configured and ready!");
    // The empty callback means nothing waits for the defaults; the fetch is requested straight
    // afterwards.
    service->SetDefaultsAsync(defaults, {});
    FetchDataAsync();
}

void RemoteConfigControl::FetchDataAsync() {
    platform::RemoteConfigService* service = platform::RemoteConfigService::Current();
    if (service == nullptr) return;
    engine::Log::Info("Fetching data...");
    // The fetch may finish after this component is destroyed; the handle then yields null and the
    // result is ignored.
    engine::Handle<RemoteConfigControl> self(this);
    service->FetchAsync(std::chrono::seconds{0}, [self](platform::RemoteTaskOutcome outcome) {
        if (RemoteConfigControl* control = self.Get()) control->FetchComplete(outcome);
    });
}

// The outcome is only logged. Whether new values are applied depends on the last fetch status
// reported by the service, which is why both are examined.
void RemoteConfigControl::FetchComplete(platform::RemoteTaskOutcome outcome) {
    switch (outcome) {
    case platform::RemoteTaskOutcome::Canceled:
        engine::Log::Info("Fetch canceled.");
        break;
    case platform::RemoteTaskOutcome::Faulted:
        engine::Log::Info("Fetch encountered an error.");
        break;
    case platform::RemoteTaskOutcome::Completed:
        engine::Log::Info("Fetch completed successfully!");
        break;
    }
    platform::RemoteConfigService* service = platform::RemoteConfigService::Current();
    const platform::FetchInfo info = service != nullptr ? service->Info() : platform::FetchInfo{};
    switch (info.lastFetchStatus) {
    case platform::LastFetchStatus::Pending:
        engine::Log::Info("Latest Fetch call still pending.");
        break;
    case platform::LastFetchStatus::Failure:
        // Other failure reasons end here without a log line; in each failure case the fields keep
        // their values.
        if (info.lastFetchFailureReason == platform::FetchFailureReason::Throttled)
            engine::Log::Info("Fetch throttled until {}", platform::DateTimeText::FormatUtc(info.throttledEndTime));
        else if (info.lastFetchFailureReason == platform::FetchFailureReason::Error)
            engine::Log::Info("Fetch failed for unknown reason");
        break;
    case platform::LastFetchStatus::Success: {
        // Applied once the activation has completed, so the values read are the fetched ones.
        engine::Handle<RemoteConfigControl> self(this);
        // The flag passed by the activation is ignored, so the fields are refreshed whichever
        // result it reports.
        service->ActivateAsync([self](bool) {
            if (RemoteConfigControl* control = self.Get()) control->RefrectProperties();
        });
        engine::Log::Info("Remote data loaded and ready (last fetch time {}).",
                          platform::DateTimeText::FormatUtc(info.fetchTime));
        break;
    }
    }
    // Runs after every fetch, failed and cancelled ones included. It signals that the fetch has
    // ended, not that the fields are new: on success they change only when the activation calls
    // back, which can be later.
    if (OnFetchDone) OnFetchDone();
}

// Each field passes its own current value as the fallback, so a missing or unusable remote value
// leaves that field alone while the others still update. Saving comes last so that the cache
// receives the checked values and not the raw ones.
void RemoteConfigControl::RefrectProperties() {
    const platform::RemoteConfigService* service = platform::RemoteConfigService::Current();
    if (service == nullptr) return;
    open_ad_on_off = RemoteBool(*service, kOpenAdOnOff, open_ad_on_off);
    offline_play_on_off = RemoteBool(*service, kOfflinePlayOnOff, offline_play_on_off);
    inter_ad_capping_time = RemoteSeconds(*service, kInterAdCappingTime, inter_ad_capping_time);
    open_ad_capping_time = RemoteSeconds(*service, kOpenAdCappingTime, open_ad_capping_time);
    inter_ad_loop_time = RemoteSeconds(*service, kAdsIntersLoop, inter_ad_loop_time);
    time_pause_to_show_AOA = RemoteSeconds(*service, kTimePauseToShowAOA, time_pause_to_show_AOA);
    OPEN_AD_UNIT_ID = RemoteUnitId(*service, kOpenAdUnitId, OPEN_AD_UNIT_ID);
    NATIVE_AD_UNIT_ID = RemoteUnitId(*service, kNativeAdUnitId, NATIVE_AD_UNIT_ID);
    engine::Log::Info("open_ad_capping_time {}", open_ad_capping_time);
    SaveData();
}

// The counterpart of LoadCache: a field added to one needs the same key and encoding in the other.
// Flags are written as 1 or 0 to suit CachedBool.
void RemoteConfigControl::SaveData() const {
    engine::PrefsStore* prefs = Prefs();
    if (prefs == nullptr) return;
    prefs->SetInt(kOpenAdOnOff, open_ad_on_off ? 1 : 0);
    prefs->SetInt(kOfflinePlayOnOff, offline_play_on_off ? 1 : 0);
    prefs->SetInt(kInterAdCappingTime, inter_ad_capping_time);
    prefs->SetInt(kOpenAdCappingTime, open_ad_capping_time);
    prefs->SetInt(kInterAdLoopTimeCache, inter_ad_loop_time);
    prefs->SetInt(kTimePauseToShowAOA, time_pause_to_show_AOA);
    prefs->SetString(kOpenAdUnitId, OPEN_AD_UNIT_ID);
    prefs->SetString(kNativeAdUnitId, NATIVE_AD_UNIT_ID);
    // One Save after all the setters covers the whole set.
    prefs->Save();
}

} // namespace mt
