// The analytics service on this machine: every event and user property goes to events.jsonl.
#pragma once

#include "platform/AnalyticsService.h"

#include <memory>

namespace platform {

class EventLog;

class LocalAnalytics : public AnalyticsService {
public:
    explicit LocalAnalytics(EventLog& log) : log_(log) {}

    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    // Answers at the next frame with the status set here (available unless told otherwise).
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;

    void SetDependencyStatus(DependencyStatus status) { status_ = status; }

private:
    EventLog& log_;
    DependencyStatus status_ = DependencyStatus::Available;
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

} // namespace platform
