// The events.jsonl sink: one JSON line per event of the analytics, attribution and social services.
#pragma once

#include "platform/AnalyticsService.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace platform {

// A line holds the UTC time, the service, the event's name and its parameters in order, each with
// its type ("text" or "double"):
//   {"time":"2024-01-31T18:05:09Z","service":"analytics","name":"ad_impression",
//    "parameters":[{"name":"ad_platform","type":"text","value":"AppLovin"}, ...]}
// Each line is flushed as it is written, so a crash loses nothing already logged. A file that
// cannot be written is reported once; the game goes on without the record.
class EventLog {
public:
    explicit EventLog(std::filesystem::path file);

    void Append(const std::string& service, const std::string& name,
                const std::vector<AnalyticsParameter>& parameters = {});
    const std::filesystem::path& File() const { return path_; }

private:
    std::filesystem::path path_;
    std::ofstream out_;
    bool reported_ = false;
};

} // namespace platform
