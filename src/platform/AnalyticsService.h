// The analytics service: events with text or number parameters, a user property, and its start-up check.
#pragma once

#include "platform/Installable.h"

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, double> value;
};

// What the start-up check found: the services usable, or why not.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

// A service may throw from any call (the game's front catches); the check's continuation runs on
// the main thread at a later frame.
class AnalyticsService : public Installable<AnalyticsService> {
public:
    AnalyticsService() = default;
    virtual ~AnalyticsService() = default;

    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
};

} // namespace platform
