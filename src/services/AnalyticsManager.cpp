// Analytics events with no analytics service behind them.
#include "services/AnalyticsManager.h"

#include "engine/core/Log.h"

namespace mt {

namespace {
const char* const kLevelCheckpoint = "level_checkpoint";
}

void AnalyticsManager::Awake() { Instance = this; }

void AnalyticsManager::OnDestroy() {
    if (Instance.Get() == this) Instance = {};
}

void AnalyticsManager::LogEvent(const std::string& eventName) {
    engine::Log::Info("LogEvent : {}", eventName);
    Send(eventName);
}

void AnalyticsManager::LogEventCheckPoint(const std::string& checkpoint) { Send(CheckPointEventName(checkpoint)); }

std::string AnalyticsManager::CheckPointEventName(const std::string& checkpoint) { return kLevelCheckpoint + checkpoint; }

void AnalyticsManager::Send(const std::string& eventName) {
    // With no analytics service there is nothing to send to; the line shows what would have gone.
    engine::Log::Info("analytics event {} (no analytics service)", eventName);
}

} // namespace mt
