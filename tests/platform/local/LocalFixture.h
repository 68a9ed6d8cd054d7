// A fresh world and an empty temporary data folder for each test of the local services.
#pragma once

#include "engine/core/Log.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace localtest {

// Runs the engine's world by hand, frame by frame, so tests of delays take no real time, and
// collects the log lines for checking.
class LocalFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    LocalFixture() {
        static int serial = 0;
        // The process number separates parallel runs and the serial number separates tests within
        // one; a folder left by an earlier process with the same number is emptied first.
        dir = std::filesystem::temp_directory_path() /
              ("mt-local-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        sink_ = std::make_shared<spdlog::sinks::ostream_sink_mt>(logText_);
        engine::Log::Get().sinks().push_back(sink_);
    }
    ~LocalFixture() override {
        auto& sinks = engine::Log::Get().sinks();
        // The logger outlives the test, so its sink must go, or later log lines would be written
        // to a stream that no longer exists.
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
        std::filesystem::remove_all(dir);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(kFrame);
    }
    // Adding 0.5 rounds to the nearest frame: 0.9 seconds is 54 frames even if the division comes
    // out slightly below 54, where a bare cast would give 53.
    void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }

    void Write(const std::string& name, const std::string& text) const { std::ofstream(dir / name) << text; }
    std::string Read(const std::string& name) const {
        std::ifstream in(dir / name);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    std::string Logged() const { return logText_.str(); }

    std::filesystem::path dir;
    engine::World world;

private:
    // The sink holds a reference to this stream, so the stream is declared first and destroyed
    // last.
    std::ostringstream logText_;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
};

} // namespace localtest
