// The game's front for the analytics service: fixed event names, errors of the service contained.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "platform/AnalyticsService.h"
#include "platform/WallClock.h"

#include <functional>
#include <string>
#include <vector>

namespace mt {

// Every operation catches and logs what the analytics service throws; with no service
// installed the events go nowhere. It also measures the player's first stretch of play, once
// per install: from this run's wake-up to the first time the app goes to the background while
// the analytics service is ready. It lives on the persistent service object; Instance is set
// when it wakes.
class AnalyticsManager : public engine::Cloneable<AnalyticsManager> {
public:
    // The preferences-store key of the first-play time, kept as an ISO 8601 local date-time.
    static constexpr const char* FIRSTTIME = "FIRSTTIME";

    static inline engine::Handle<AnalyticsManager> Instance;

    platform::LocalTime firstTimeOnTheGame = platform::kMinLocalTime;
    platform::LocalTime timeStart = platform::kMinLocalTime;

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    void LogLevelStartEvent(const std::string& level);
    void LogLevelStartNoParamEvent();
    void LogLevelCompleteEvent(const std::string& level);
    void LogLevelCompleteNoParamEvent();
    void LogLevelFailEvent(const std::string& level, const std::string& failCount);
    void LogLevelFailNoParamEvent();
    void LogEarnVirtualCurrencyEvent(const std::string& virtualCurrencyName, const std::string& value,
                                     const std::string& source);
    void LogSpendVirtualCurrencyEvent(const std::string& virtualCurrencyName, const std::string& value,
                                      const std::string& item_name);
    // With a placement: "placement" and "error"; without: "error" alone when there is one.
    void LogAdsEvent(const std::string& eventName, const std::string& placement, const std::string& error);
    void LogEventTimesInFirstSection(long seconds);
    // Sends "level_checkpoint" directly followed by checkpoint.
    void LogEventCheckPoint(const std::string& checkpoint);
    void SetUserproperties(const std::string& level);
    // Writes "LogEvent : " + eventName, then sends eventName with no parameters.
    void LogEvent(const std::string& eventName);

    // The name LogEventCheckPoint sends for a checkpoint.
    static std::string CheckPointEventName(const std::string& checkpoint);

private:
    void Send(const std::string& eventName, const std::vector<platform::AnalyticsParameter>& parameters = {});
    static void Shielded(const char* operation, const std::function<void(platform::AnalyticsService&)>& call);
    void ReadFirstTime();
};

} // namespace mt
