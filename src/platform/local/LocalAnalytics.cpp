// Analytics events written to the local event log.
#include "platform/local/LocalAnalytics.h"

#include "platform/local/EventLog.h"
#include "platform/local/MainThreadQueue.h"

namespace platform {

namespace {
// Writes analytics calls to the event log under one service name, a user property being stored as
// an event of its own. The dependency check logs nothing; its answer is queued for the main
// thread.
constexpr const char* kService = "analytics";
}

void LocalAnalytics::LogEvent(const std::string& name) { log_.Append(kService, name); }

void LocalAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    log_.Append(kService, name, parameters);
}

void LocalAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    log_.Append(kService, "user_property", {{name, value}});
}

void LocalAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    // Copied now, so a SetDependencyStatus made before the answer runs does not change it.
    const DependencyStatus status = status_;
    MainThreadQueue::Current().Post(alive_, [done = std::move(done), status] {
        if (done) done(status);
    });
}

} // namespace platform
