// Analytics events, shielded from the service's errors, and the first stretch of play.
#include "services/AnalyticsManager.h"

#include "engine/core/Log.h"
#include "engine/storage/PrefsStore.h"
#include "platform/DateTimeText.h"
#include "services/AnalyticsEvent.h"
#include "services/FirebaseManager.h"

#include <chrono>
#include <stdexcept>

namespace mt {

namespace {

// Turns game events into calls on the analytics service and measures the first stretch of play.
// The event methods pass names and parameters to Send, which goes through Shielded, where a
// missing service becomes a log line and an exception an error entry. Awake publishes the
// instance, reads the stored first time and notes the start; the first pause that qualifies stores
// the time and sends the length. Prefs returns null when the store throws a logic_error, and its
// callers check for that.
engine::PrefsStore* Prefs() {
    try {
        return &engine::PrefsStore::Current();
    } catch (const std::logic_error&) {
        return nullptr;
    }
}

// Stored first-play times are later than this; the year-1 "unknown" is not.
constexpr std::chrono::year kLastYearBeforeRelease{2021};

} // namespace

void AnalyticsManager::Awake() {
    Instance = this;
    ReadFirstTime();
    // Taken anew at each Awake, so the measured stretch runs from this start to the pause, not
    // from an earlier run.
    timeStart = platform::WallClock::Current().LocalNow();
}

void AnalyticsManager::OnDestroy() {
    // Clears the shared handle only if it still points here, so a later instance that has replaced
    // this one stays published.
    if (Instance.Get() == this) Instance = {};
}

void AnalyticsManager::ReadFirstTime() {
    const engine::PrefsStore* prefs = Prefs();
    // With nothing stored, firstTimeOnTheGame keeps its initial value, and OnApplicationPause
    // decides by its year whether to measure.
    if (prefs == nullptr || !prefs->HasKey(FIRSTTIME)) return;
    if (std::optional<platform::LocalTime> stored = platform::DateTimeText::Parse(prefs->GetString(FIRSTTIME)))
        firstTimeOnTheGame = *stored;
    else engine::Log::Error("FIRSTTIME is not a date-time; the first stretch of play will be measured again");
}

void AnalyticsManager::OnApplicationPause(bool paused) {
    if (!paused) return;
    const std::chrono::year_month_day first{std::chrono::floor<std::chrono::days>(firstTimeOnTheGame)};
    const FirebaseManager* firebase = FirebaseManager::Instance.Get();
    // A year after 2021 means the stretch was already measured. While Firebase is missing or not
    // initialised, the method leaves before storing anything, so a later pause can still do the
    // measuring.
    if (first.year() > kLastYearBeforeRelease || firebase == nullptr || !firebase->isInitialized) return;
    const platform::LocalTime now = platform::WallClock::Current().LocalNow();
    // The value in memory stops further pauses in this run, even without a prefs store; the stored
    // text does the same for later runs.
    firstTimeOnTheGame = now;
    if (engine::PrefsStore* prefs = Prefs()) prefs->SetString(FIRSTTIME, platform::DateTimeText::Format(now));
    // The cast drops fractions: 90.9 s is sent as 90.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - timeStart).count();
    LogEventTimesInFirstSection(static_cast<int>(seconds));
}

// Runs the call only when a service exists and lets none of its exceptions reach the game code.
// The operation text is used for the log lines alone.
void AnalyticsManager::Shielded(const char* operation, const std::function<void(platform::AnalyticsService&)>& call) {
    platform::AnalyticsService* service = platform::AnalyticsService::Current();
    if (service == nullptr) {
        // Nothing to send to on this machine; the line shows what would have gone.
        engine::Log::Info("analytics event {} (no analytics service)", operation);
        return;
    }
    try {
        call(*service);
    } catch (const std::exception& e) {
        engine::Log::Error("{}: the analytics service failed: {}", operation, e.what());
    } catch (...) {
        engine::Log::Error("{}: the analytics service failed", operation);
    }
}

void AnalyticsManager::Send(const std::string& eventName, const std::vector<platform::AnalyticsParameter>& parameters) {
    Shielded(eventName.c_str(), [&](platform::AnalyticsService& s) {
        // An empty list takes the overload without parameters, which is how the NoParam methods
        // send a bare event.
        if (parameters.empty()) s.LogEvent(eventName);
        else s.LogEvent(eventName, parameters);
    });
}

void AnalyticsManager::LogLevelStartEvent(const std::string& level) {
    Send(AnalyticsEvent::LEVEL_START, {{"level", level}});
}

void AnalyticsManager::LogLevelStartNoParamEvent() { Send(AnalyticsEvent::LEVEL_START); }

void AnalyticsManager::LogLevelCompleteEvent(const std::string& level) {
    Send(AnalyticsEvent::LEVEL_COMPLETE, {{"level", level}});
}

void AnalyticsManager::LogLevelCompleteNoParamEvent() { Send(AnalyticsEvent::LEVEL_COMPLETE); }

void AnalyticsManager::LogLevelFailEvent(const std::string& level, const std::string& failCount) {
    Send(AnalyticsEvent::LEVEL_FAIL, {{"level", level}, {"failcount", failCount}});
}

void AnalyticsManager::LogLevelFailNoParamEvent() { Send(AnalyticsEvent::LEVEL_FAIL); }

void AnalyticsManager::LogEarnVirtualCurrencyEvent(const std::string& virtualCurrencyName, const std::string& value,
                                                   const std::string& source) {
    Send(AnalyticsEvent::EARN_VIRTUAL_CURRENCY,
         {{"virtualCurrencyName", virtualCurrencyName}, {"value", value}, {"source", source}});
}

void AnalyticsManager::LogSpendVirtualCurrencyEvent(const std::string& virtualCurrencyName, const std::string& value,
                                                    const std::string& item_name) {
    Send(AnalyticsEvent::SPEND_VIRTUAL_CURRENCY,
         {{"virtualCurrencyName", virtualCurrencyName}, {"value", value}, {"item_name", item_name}});
}

void AnalyticsManager::LogAdsEvent(const std::string& eventName, const std::string& placement,
                                   const std::string& error) {
    // A placement always brings the error along, even an empty one. Without a placement, a
    // non-empty error goes alone, and with neither the event is sent bare.
    if (!placement.empty()) Send(eventName, {{"placement", placement}, {"error", error}});
    else if (!error.empty()) Send(eventName, {{"error", error}});
    else Send(eventName);
}

void AnalyticsManager::LogEventTimesInFirstSection(long seconds) {
    Send(AnalyticsEvent::TIMES_PER_FIRST_SECTION, {{"timeplayed", std::to_string(seconds)}});
}

void AnalyticsManager::LogEventCheckPoint(const std::string& checkpoint) { Send(CheckPointEventName(checkpoint)); }

std::string AnalyticsManager::CheckPointEventName(const std::string& checkpoint) {
    // Joined without a separator: checkpoint "12" gives "level_checkpoint12".
    return AnalyticsEvent::LEVEL_CHECKPOINT + checkpoint;
}

void AnalyticsManager::SetUserproperties(const std::string& level) {
    // This sets a property of the user and sends no event, so it skips Send and uses Shielded
    // directly.
    Shielded("SetUserproperties", [&](platform::AnalyticsService& s) { s.SetUserProperty("level", level); });
}

void AnalyticsManager::LogEvent(const std::string& eventName) {
    // Written before sending, so the name is in the log even if the service fails.
    engine::Log::Info("LogEvent : {}", eventName);
    Send(eventName);
}

} // namespace mt
