// The install-attribution service: start-up with a developer key, named events, conversion callbacks.
#pragma once

#include "platform/Installable.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace platform {

// Each callback gets the service's payload text, on the main thread.
struct AttributionCallbacks {
    std::function<void(const std::string&)> onConversionDataSuccess;
    std::function<void(const std::string&)> onConversionDataFail;
    std::function<void(const std::string&)> onAppOpenAttribution;
    std::function<void(const std::string&)> onAppOpenAttributionFailure;
};

class AttributionService : public Installable<AttributionService> {
public:
    AttributionService() = default;
    virtual ~AttributionService() = default;

    virtual void Init(const std::string& devKey, const std::string& appId, AttributionCallbacks callbacks) = 0;
    virtual void Start() = 0;
    virtual void SendEvent(const std::string& name) = 0;
    // The service's own log of a callback. Payloads carry personal data: a backend writes the
    // callback's name and the payload's length, never its content.
    virtual void Log(const std::string& callbackName, const std::string& payload) = 0;
    // A callback payload as a flat map; nothing when it is not a JSON object of bounded size.
    virtual std::optional<std::map<std::string, std::string>> ParseCallback(const std::string& payload) const = 0;
};

} // namespace platform
