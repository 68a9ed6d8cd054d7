// The attribution service on this machine: events to events.jsonl, an organic install reported back.
#pragma once

#include "platform/AttributionService.h"

#include <memory>

namespace platform {

class EventLog;

// Start reports the conversion data of an organic install at the next frame, as the real service
// reports its attribution a moment after starting.
class LocalAttribution : public AttributionService {
public:
    static constexpr std::size_t kMaxPayloadBytes = 64 * 1024;

    explicit LocalAttribution(EventLog& log) : log_(log) {}

    void Init(const std::string& devKey, const std::string& appId, AttributionCallbacks callbacks) override;
    void Start() override;
    void SendEvent(const std::string& name) override;
    void Log(const std::string& callbackName, const std::string& payload) override;
    std::optional<std::map<std::string, std::string>> ParseCallback(const std::string& payload) const override;

    bool Started() const { return started_; }

private:
    EventLog& log_;
    AttributionCallbacks callbacks_;
    bool initialised_ = false;
    bool started_ = false;
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

} // namespace platform
