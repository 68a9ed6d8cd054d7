// Collects what the engine log says while it lives, so tests can check the messages they expect.
#pragma once

#include "engine/core/Log.h"

#include <spdlog/sinks/ostream_sink.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>

namespace mttest {

class LogCapture {
public:
    explicit LogCapture(const std::string& pattern = "%v\n")
        : sink_(std::make_shared<spdlog::sinks::ostream_sink_st>(text_)) {
        sink_->set_pattern(pattern);
        engine::Log::Get().sinks().push_back(sink_);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    ~LogCapture() {
        auto& sinks = engine::Log::Get().sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
    }
    std::string Text() const { return text_.str(); }

private:
    std::ostringstream text_;
    std::shared_ptr<spdlog::sinks::ostream_sink_st> sink_;
};

} // namespace mttest
