// The game's front for the analytics service: fixed event names, errors of the service contained.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <string>

namespace mt {

// Until an analytics service is wired in, this behaves as the front does when the service is not
// available: the debug lines are written and the events go nowhere. It lives on the persistent
// service object; Instance is set when it wakes.
class AnalyticsManager : public engine::Cloneable<AnalyticsManager> {
public:
    static inline engine::Handle<AnalyticsManager> Instance;

    void Awake() override;
    void OnDestroy() override;

    // Writes "LogEvent : " + eventName, then sends eventName with no parameters.
    void LogEvent(const std::string& eventName);
    // Sends "level_checkpoint" directly followed by checkpoint.
    void LogEventCheckPoint(const std::string& checkpoint);

    // The name LogEventCheckPoint sends for a checkpoint.
    static std::string CheckPointEventName(const std::string& checkpoint);

private:
    void Send(const std::string& eventName);
};

} // namespace mt
