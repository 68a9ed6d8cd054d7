// The local remote-config server: a file fetched on a worker thread, failures that change nothing.
#include "platform/local/LocalRemoteConfig.h"

#include "platform/Network.h"
#include "platform/local/LocalFixture.h"

#include <cmath>
#include <thread>

namespace {

using platform::LastFetchStatus;
using platform::RemoteTaskOutcome;

// Exercises the remote config through the cycle the game uses: set defaults, fetch, activate, read
// values. The constructor makes the network reachable, since an offline fetch fails.
// FetchAndActivate turns the asynchronous fetch into a blocking step by running frames until the
// callback arrives, then activates a completed fetch. The tests write the served file first, so
// its content and the reachability decide the outcome.
class LocalRemoteConfigTest : public localtest::LocalFixture {
protected:
    LocalRemoteConfigTest() {
        platform::Network::SetInternetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    }

    // Fetches, waits for the answer, activates; the fetch's outcome.
    std::optional<RemoteTaskOutcome> FetchAndActivate(platform::LocalRemoteConfig& config) {
        // Stays empty if no answer comes within ten seconds, so a caller's comparison fails
        // instead of the test hanging.
        std::optional<RemoteTaskOutcome> outcome;
        config.FetchAsync(std::chrono::seconds{0}, [&](RemoteTaskOutcome o) { outcome = o; });
        // The server is read on a worker thread: frames go on until its answer is back.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds{10};
        while (!outcome && std::chrono::steady_clock::now() < giveUp) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds{1});
        }
        // Only a completed fetch is activated; after a failed one the earlier values stay in use.
        // The tests read the new values straight after this returns, so activation has to take
        // effect without another frame.
        if (outcome == RemoteTaskOutcome::Completed) config.ActivateAsync({});
        return outcome;
    }
};

TEST_F(LocalRemoteConfigTest, ServesTheFileAsTypedTextsOverTheDefaults) {
    Write("remote-config.json", R"({"ads_inters_loop": 60, "open_ad_on_off": false, "inter_ad_capping_time": 45.9,
                                     "OPEN_AD_UNIT_ID": "ca-app-pub-1111111111111111/2222222222"})");
    platform::LocalRemoteConfig config(dir / "remote-config.json");
    // One default is also in the file and one is not, which lets the test tell an overridden value
    // from one that falls back.
    config.SetDefaultsAsync({{"time_pause_to_show_AOA", 15}, {"ads_inters_loop", 30}}, {});
    EXPECT_EQ(config.GetValue("ads_inters_loop").DoubleValue(), 30.0) << "defaults answer before any fetch";
    EXPECT_EQ(FetchAndActivate(config), RemoteTaskOutcome::Completed);
    EXPECT_EQ(config.Info().lastFetchStatus, LastFetchStatus::Success);
    EXPECT_EQ(config.GetValue("ads_inters_loop").DoubleValue(), 60.0);
    EXPECT_EQ(config.GetValue("inter_ad_capping_time").DoubleValue(), 45.9);
    EXPECT_EQ(config.GetValue("open_ad_on_off").BooleanValue(), false);
    EXPECT_EQ(config.GetValue("OPEN_AD_UNIT_ID").StringValue(), "ca-app-pub-1111111111111111/2222222222");
    EXPECT_EQ(config.GetValue("time_pause_to_show_AOA").GetSource(), platform::RemoteConfigValue::Source::Default);
    // A key found neither in the file nor in the defaults still yields a value object, marked
    // Static.
    EXPECT_EQ(config.GetValue("nothing").GetSource(), platform::RemoteConfigValue::Source::Static);
}

TEST_F(LocalRemoteConfigTest, MissingMalformedOrOfflineIsAFailedFetchThatKeepsTheValues) {
    Write("remote-config.json", R"({"ads_inters_loop": 60})");
    platform::LocalRemoteConfig config(dir / "remote-config.json");
    // Puts 60 in place as the known good value that the failures below must not disturb. ASSERT is
    // used because the cases mean nothing without it.
    ASSERT_EQ(FetchAndActivate(config), RemoteTaskOutcome::Completed);
    Frames(1);
    struct Case {
        const char* name;
        // Empty means that no file exists during the fetch.
        std::optional<std::string> file;
        bool online;
    };
    for (const Case& c :
         {Case{"missing", std::nullopt, true}, Case{"malformed", "{\"ads_inters_loop\": ", true},
          Case{"not an object", "[1, 2]", true}, Case{"nested value", R"({"ads_inters_loop": [90]})", true},
          Case{"offline", R"({"ads_inters_loop": 90})", false}}) {
        SCOPED_TRACE(c.name);
        // Removes what the previous case left; without this the missing case would find the first
        // file and succeed.
        std::filesystem::remove(dir / "remote-config.json");
        if (c.file) Write("remote-config.json", *c.file);
        platform::Network::SetInternetReachability(c.online
                                                       ? platform::NetworkReachability::ReachableViaLocalAreaNetwork
                                                       : platform::NetworkReachability::NotReachable);
        EXPECT_EQ(FetchAndActivate(config), RemoteTaskOutcome::Faulted);
        EXPECT_EQ(config.Info().lastFetchStatus, LastFetchStatus::Failure);
        EXPECT_EQ(config.Info().lastFetchFailureReason, platform::FetchFailureReason::Error);
        EXPECT_EQ(config.GetValue("ads_inters_loop").DoubleValue(), 60.0);
    }
}

TEST_F(LocalRemoteConfigTest, ActivationReportsWhetherAnythingNewWasFetched) {
    Write("remote-config.json", R"({"open_ad_capping_time": 120})");
    platform::LocalRemoteConfig config(dir / "remote-config.json");
    std::vector<bool> activated;
    ASSERT_EQ(FetchAndActivate(config), RemoteTaskOutcome::Completed);
    // FetchAndActivate has already used up the fetched values, so a second activation with no
    // fetch in between reports false, one frame later.
    config.ActivateAsync([&](bool a) { activated.push_back(a); });
    Frames(1);
    EXPECT_EQ(activated, std::vector<bool>{false}) << "the fetch was already activated";
}

TEST(RemoteConfigValue, ViewsTextAsBoolAndNumberOnlyWhenItIsOne) {
    using V = platform::RemoteConfigValue;
    // Letter case does not matter for booleans and 0 counts as false, but a word such as yes gives
    // no value rather than false.
    EXPECT_EQ(V("TRUE", V::Source::Remote).BooleanValue(), true);
    EXPECT_EQ(V("0", V::Source::Remote).BooleanValue(), false);
    EXPECT_FALSE(V("yes", V::Source::Remote).BooleanValue().has_value());
    EXPECT_EQ(V("-12.5", V::Source::Remote).DoubleValue(), -12.5);
    // The whole text has to be a number: 12 followed by a unit is refused, not cut to 12.
    EXPECT_FALSE(V("12 s", V::Source::Remote).DoubleValue().has_value());
    EXPECT_FALSE(V("", V::Source::Remote).DoubleValue().has_value());
    // Infinity is accepted as a number, so code that reads a value as a double can receive one
    // that is not finite.
    EXPECT_TRUE(std::isinf(*V("inf", V::Source::Remote).DoubleValue()));
}

} // namespace
