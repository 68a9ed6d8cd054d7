// A run of the game's service components on a temporary data folder, a replaceable calendar and service doubles.
#pragma once

#include "engine/scene/World.h"
#include "engine/storage/PrefsStore.h"
#include "engine/storage/SaveStore.h"
#include "game/services/FakeServices.h"
#include "platform/ManualWallClock.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace mt {
class AdsManager;
class GamePlayController;
class RemoteConfigControl;
} // namespace mt

namespace mttest {

class ServicesFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;
    // 2024-02-01 (a Thursday), ten in the morning.
    static const platform::LocalTime kStart;

    ServicesFixture();
    ~ServicesFixture() override;

    // Starts a run: stores opened on the data folder, a fresh World, the "Services" template
    // instantiated and kept across scene loads, one frame stepped.
    void Launch();
    // Ends the run as the app does (paused, quit) and closes the stores; the folder stays.
    void Shutdown();
    // Ends the run and empties the data folder, as a new install finds it.
    void FreshInstall();

    void Frames(int n);
    void Seconds(double s);
    // Steps frames until the condition holds, giving workers real time between frames; false
    // when it still does not hold after a generous real-time bound.
    bool StepUntil(const std::function<bool()>& condition);
    // Sends the app to the background for this long (calendar time; the game clock stands still).
    void Background(std::chrono::milliseconds away);
    void FinishTutorial();
    // A play controller whose auto-fill pause the interstitial flow can set (it never updates).
    mt::GamePlayController& PlayController();
    int LogCount(const std::string& text) const;

    mt::AdsManager& Ads() const;
    mt::RemoteConfigControl& Remote() const;

    std::filesystem::path dir;
    platform::ManualWallClock clock{kStart};
    FakeAdMediation ads;
    RecordingAnalytics analytics;
    RecordingAttribution attribution;
    RecordingOsBridge os;
    std::unique_ptr<engine::SaveStore> save;
    std::unique_ptr<engine::PrefsStore> prefs;
    std::unique_ptr<engine::World> world;

private:
    std::ostringstream log_;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
};

} // namespace mttest
