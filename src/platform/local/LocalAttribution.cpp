// Attribution events written to the local event log, and the service's defensive payload parsing.
#include "platform/local/LocalAttribution.h"

#include "engine/core/Log.h"
#include "platform/local/EventLog.h"
#include "platform/local/MainThreadQueue.h"

#include <nlohmann/json.hpp>

namespace platform {

namespace {
// Records attribution calls in the event log and hands the game a fixed organic install as its
// conversion data. Init stores the callbacks and must come before Start, which does nothing
// without it and acts only once. ParseCallback stands apart from that flow: it flattens a JSON
// payload into pairs of text and keeps no state.
constexpr const char* kService = "attribution";
constexpr const char* kOrganicInstall = R"({"af_status":"Organic","is_first_launch":true})";
} // namespace

void LocalAttribution::Init(const std::string&, const std::string& appId, AttributionCallbacks callbacks) {
    // The developer key is a deployment secret: it is accepted, never recorded.
    callbacks_ = std::move(callbacks);
    initialised_ = true;
    log_.Append(kService, "init", {{"app_id", appId}});
}

void LocalAttribution::Start() {
    if (!initialised_ || started_) return;
    started_ = true;
    log_.Append(kService, "start");
    MainThreadQueue::Current().Post(alive_, [this] {
        // The callback is looked up when the work runs, so an Init made after Start replaces the
        // one that is called.
        if (callbacks_.onConversionDataSuccess) callbacks_.onConversionDataSuccess(kOrganicInstall);
    });
}

void LocalAttribution::SendEvent(const std::string& name) { log_.Append(kService, name); }

void LocalAttribution::Log(const std::string& callbackName, const std::string& payload) {
    engine::Log::Info("Attribution {}: payload of {} bytes", callbackName, payload.size());
}

std::optional<std::map<std::string, std::string>> LocalAttribution::ParseCallback(const std::string& payload) const {
    if (payload.size() > kMaxPayloadBytes) return std::nullopt;
    // Told not to throw, the parser marks bad text as discarded, which becomes nullopt below.
    const nlohmann::json json = nlohmann::json::parse(payload, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    std::map<std::string, std::string> flat;
    // Strings are stored bare and other values as their JSON text: true becomes "true", [1, 2]
    // becomes "[1,2]".
    for (const auto& [key, value] : json.items())
        flat[key] = value.is_string() ? value.get<std::string>()
                                      : value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return flat;
}

} // namespace platform
