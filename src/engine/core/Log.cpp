// The engine's console log: a single spdlog logger shared by every layer.
#include "engine/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace engine {

namespace {
// Returns the shared pointer itself by reference so that Configure can swap the logger. Built on
// first use, so logging before Configure already reaches stderr, from info level up.
std::shared_ptr<spdlog::logger>& Logger() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        auto l = std::make_shared<spdlog::logger>("marbletint", sink);
        l->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        l->set_level(spdlog::level::info);
        return l;
    }();
    return logger;
}
} // namespace

void Log::Configure(const std::filesystem::path& file, bool quiet) {
    std::vector<spdlog::sink_ptr> sinks;
    auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    // The limit sits on this sink because the logger itself lets debug through; the file sink
    // therefore gets debug lines that the console leaves out.
    console->set_level(quiet ? spdlog::level::warn : spdlog::level::info);
    sinks.push_back(console);
    if (!file.empty()) {
        try {
            sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(file.string(), false));
        } catch (const spdlog::spdlog_ex& e) {
            // The new logger does not exist yet, so the warning goes straight to the console sink,
            // and setup continues without a file.
            console->log(spdlog::details::log_msg("marbletint", spdlog::level::warn,
                                                  fmt::format("cannot open log file: {}", e.what())));
        }
    }
    auto l = std::make_shared<spdlog::logger>("marbletint", sinks.begin(), sinks.end());
    l->set_pattern("[%H:%M:%S.%e] [%l] %v");
    l->set_level(spdlog::level::debug);
    l->flush_on(spdlog::level::warn);
    // Info, Warn and the others fetch the logger on each call and so pick up the new one; a
    // reference kept from an earlier Get would not.
    Logger() = l;
}

spdlog::logger& Log::Get() { return *Logger(); }

} // namespace engine
