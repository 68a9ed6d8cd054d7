// Appending service events to events.jsonl.
#include "platform/local/EventLog.h"

#include "engine/core/Log.h"
#include "platform/DateTimeText.h"

#include <nlohmann/json.hpp>

namespace platform {

namespace {
// Turns service events into one-line JSON objects and appends them to a file held open for the
// log's lifetime. Append stamps the event with the current UTC time, converts its parameters
// through Parameter, then flushes and checks the stream for failure.
nlohmann::json Parameter(const AnalyticsParameter& p) {
    if (const auto* text = std::get_if<std::string>(&p.value))
        return {{"name", p.name}, {"type", "text"}, {"value", *text}};
    return {{"name", p.name}, {"type", "double"}, {"value", std::get<double>(p.value)}};
}
} // namespace

EventLog::EventLog(std::filesystem::path file)
    : path_(std::move(file)), out_(path_, std::ios::app | std::ios::binary) {}

void EventLog::Append(const std::string& service, const std::string& name,
                      const std::vector<AnalyticsParameter>& parameters) {
    nlohmann::json line = {
        {"time", DateTimeText::FormatUtc(WallClock::Current().UtcNow())}, {"service", service}, {"name", name}};
    // Set even without parameters, so such a line holds an empty list and does not lack the key.
    nlohmann::json& list = line["parameters"] = nlohmann::json::array();
    for (const AnalyticsParameter& p : parameters)
        list.push_back(Parameter(p));
    // Replacing invalid UTF-8 keeps one bad text from losing the whole line.
    out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out_.flush();
    // The stream's failed state is not cleared, so later writes do nothing and reported_ keeps the
    // error to one message.
    if (out_ || reported_) return;
    reported_ = true;
    engine::Log::Error("Cannot write service events to {}; they are not recorded", path_.string());
}

} // namespace platform
