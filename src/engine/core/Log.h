// The engine's console log: one named logger for the whole program, to stderr and optionally a file.
#pragma once

#include <spdlog/spdlog.h>

#include <filesystem>
#include <string>

namespace engine {

class Log {
public:
    // Sends the console log to stderr and, when a path is given, also to that file (appended).
    static void Configure(const std::filesystem::path& file, bool quiet);
    static spdlog::logger& Get();

    template <typename... Args>
    static void Info(fmt::format_string<Args...> f, Args&&... args) {
        Get().info(f, std::forward<Args>(args)...);
    }
    template <typename... Args>
    static void Warn(fmt::format_string<Args...> f, Args&&... args) {
        Get().warn(f, std::forward<Args>(args)...);
    }
    template <typename... Args>
    static void Error(fmt::format_string<Args...> f, Args&&... args) {
        Get().error(f, std::forward<Args>(args)...);
    }
    template <typename... Args>
    static void Debug(fmt::format_string<Args...> f, Args&&... args) {
        Get().debug(f, std::forward<Args>(args)...);
    }
};

} // namespace engine
