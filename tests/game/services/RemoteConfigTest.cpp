// Remote values: the cache at wake-up, the server's values once fetched and activated, their keys and checks.
#include "engine/storage/PrefsStore.h"
#include "game/services/ServicesFixture.h"
#include "platform/Network.h"
#include "platform/Settings.h"
#include "platform/local/LocalRemoteConfig.h"
#include "services/FirebaseManager.h"
#include "services/RemoteConfigControl.h"

#include <fstream>

namespace {

// Runs the game's remote configuration against a local service that reads its values from a JSON
// file in the test folder. A test writes that file with Serve, launches, and answers the
// dependency check as available, which sets off the fetch. Frames are then stepped until the log
// or a callback shows the outcome. Results are read from the component and from the preferences,
// which carry applied values into the next run.
class RemoteConfigTest : public mttest::ServicesFixture {
protected:
    RemoteConfigTest() { platform::RemoteConfigService::SetCurrent(&server); }

    // The temporary stream is destroyed at the end of the statement, so the file is written and
    // closed before a fetch can read it. A second call replaces the content.
    void Serve(const std::string& json) const { std::ofstream(dir / "remote-config.json") << json; }

    // Starts a run, lets the services report ready, and waits for the fetch to be applied or to fail.
    void RunAndFetch() {
        Launch();
        // Guards the back() below. A failed ASSERT leaves only this helper, and the calling test
        // goes on.
        ASSERT_FALSE(analytics.checks.empty());
        analytics.checks.back()(platform::DependencyStatus::Available);
        // The log spans all runs of the test, and each fetch adds one of the two lines, applied or
        // failed. The first fetch therefore waits for more than 0 lines, the second for more than
        // 1.
        const int before = fetches_++;
        EXPECT_TRUE(StepUntil(
            [&] { return LogCount("open_ad_capping_time ") + LogCount("Fetch encountered an error.") > before; }));
    }

    platform::LocalRemoteConfig server{dir / "remote-config.json"};

private:
    // Counts only the fetches of RunAndFetch. After a fetch started any other way the log would be
    // ahead of this number, and the next wait would end too early.
    int fetches_ = 0;
};

TEST_F(RemoteConfigTest, FreshInstallWithoutNetworkHasTheBuiltInValuesAndNoCache) {
    // The file served below holds 60, so the 30 expected later shows that an unreachable network
    // keeps it from being read. The fixture's constructor makes the network reachable again for
    // the next test.
    platform::Network::SetInternetReachability(platform::NetworkReachability::NotReachable);
    Serve(R"({"ads_inters_loop": 60})");
    RunAndFetch();
    const mt::RemoteConfigControl& r = Remote();
    EXPECT_EQ(r.inter_ad_capping_time, 30);
    EXPECT_EQ(r.open_ad_capping_time, 30);
    EXPECT_EQ(r.inter_ad_loop_time, 30);
    EXPECT_EQ(r.time_pause_to_show_AOA, 15);
    EXPECT_TRUE(r.open_ad_on_off);
    EXPECT_TRUE(r.offline_play_on_off);
    EXPECT_EQ(r.OPEN_AD_UNIT_ID, platform::Settings::Current().builtInAdUnitIdA);
    EXPECT_EQ(r.NATIVE_AD_UNIT_ID, platform::Settings::Current().builtInAdUnitIdB);
    // A failed fetch must not write the built-in values to the cache.
    for (const char* key : {"open_ad_on_off", "inter_ad_capping_time", "inter_ad_loop_time", "OPEN_AD_UNIT_ID"})
        EXPECT_FALSE(prefs->HasKey(key)) << key;
    EXPECT_EQ(LogCount("Fetch failed for unknown reason"), 1);
}

TEST_F(RemoteConfigTest, ServerValuesAreCheckedAppliedAndCachedUnderTheirCacheKeys) {
    const std::string idA = "ca-app-pub-1111111111111111/2222222222";
    struct Case {
        const char* name;
        // The whole server file for the case. Keys left out of it keep their built-in values.
        std::string server;
        std::function<void(const mt::RemoteConfigControl&, const engine::PrefsStore&)> check;
    };
    const Case cases[] = {
        {"the loop period comes from ads_inters_loop and is cached as inter_ad_loop_time", R"({"ads_inters_loop": 60})",
         [](auto& r, auto& p) {
             EXPECT_EQ(r.inter_ad_loop_time, 60);
             EXPECT_EQ(p.GetInt("inter_ad_loop_time"), 60);
             // The server's key and the cache's key differ on purpose here, and the server's must
             // not turn up in the preferences.
             EXPECT_FALSE(p.HasKey("ads_inters_loop"));
         }},
        {"a server value under the cache key has no effect", R"({"inter_ad_loop_time": 90})",
         [](auto& r, auto& p) {
             EXPECT_EQ(r.inter_ad_loop_time, 30);
             // The cache is written even so: a successful fetch stores the value in force, here
             // the built-in 30, though the server's file did not supply it.
             EXPECT_EQ(p.GetInt("inter_ad_loop_time"), 30);
         }},
        {"two cappings", R"({"open_ad_capping_time": 120, "inter_ad_capping_time": 45})",
         [](auto& r, auto&) {
             EXPECT_EQ(r.open_ad_capping_time, 120);
             EXPECT_EQ(r.inter_ad_capping_time, 45);
         }},
        {"a fraction is truncated", R"({"inter_ad_capping_time": 45.9})",
         [](auto& r, auto&) { EXPECT_EQ(r.inter_ad_capping_time, 45); }},
        {"a negative time becomes 0", R"({"time_pause_to_show_AOA": -7.5})",
         [](auto& r, auto&) { EXPECT_EQ(r.time_pause_to_show_AOA, 0); }},
        {"too large for an int keeps the value", R"({"open_ad_capping_time": 1e12})",
         [](auto& r, auto&) { EXPECT_EQ(r.open_ad_capping_time, 30); }},
        {"not finite keeps the value", R"({"open_ad_capping_time": "inf", "inter_ad_capping_time": "nan"})",
         [](auto& r, auto&) {
             // Unlike plain words, inf and nan can be read as floating-point numbers, so they need
             // a check of their own before the conversion to int. The 1e12 of the case above fails
             // on range, the int maximum being 2147483647.
             EXPECT_EQ(r.open_ad_capping_time, 30);
             EXPECT_EQ(r.inter_ad_capping_time, 30);
         }},
        {"not a number keeps the value", R"({"inter_ad_capping_time": "soon"})",
         [](auto& r, auto&) { EXPECT_EQ(r.inter_ad_capping_time, 30); }},
        {"switches are cached as 1 and 0", R"({"open_ad_on_off": false, "offline_play_on_off": true})",
         [](auto& r, auto& p) {
             EXPECT_FALSE(r.open_ad_on_off);
             // The default of -1 tells a missing key from a cached 0.
             EXPECT_EQ(p.GetInt("open_ad_on_off", -1), 0);
             EXPECT_EQ(p.GetInt("offline_play_on_off", -1), 1);
         }},
        {"a unit identifier of the network's shape is taken", R"({"OPEN_AD_UNIT_ID": ")" + idA + R"("})",
         [idA](auto& r, auto& p) {
             EXPECT_EQ(r.OPEN_AD_UNIT_ID, idA);
             EXPECT_EQ(p.GetString("OPEN_AD_UNIT_ID"), idA);
         }},
        {"any other identifier text is refused", R"x({"NATIVE_AD_UNIT_ID": "javascript:alert(1)"})x",
         [](auto& r, auto& p) {
             EXPECT_EQ(r.NATIVE_AD_UNIT_ID, platform::Settings::Current().builtInAdUnitIdB);
             // What gets cached is the identifier still in force, not the refused text.
             EXPECT_EQ(p.GetString("NATIVE_AD_UNIT_ID"), platform::Settings::Current().builtInAdUnitIdB);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before Serve: it empties the folder that holds both the cache of the previous
        // case and the server file.
        FreshInstall();
        Serve(c.server);
        RunAndFetch();
        // The store is taken after the run has started, because each Launch opens a new one.
        c.check(Remote(), *prefs);
    }
}

TEST_F(RemoteConfigTest, ASecondRunOfflineUsesTheValuesAppliedInTheFirst) {
    Serve(R"({"ads_inters_loop": 60, "open_ad_capping_time": 120, "open_ad_on_off": false})");
    RunAndFetch();
    ASSERT_EQ(Remote().inter_ad_loop_time, 60);
    platform::Network::SetInternetReachability(platform::NetworkReachability::NotReachable);
    // A value that differs from the cached 60, so that reading the server by mistake would show.
    Serve(R"({"ads_inters_loop": 5})");
    Launch();
    // Read before the dependency check is answered, so no fetch can have supplied it.
    EXPECT_EQ(Remote().inter_ad_loop_time, 60) << "cached values stand from wake-up on";
    EXPECT_EQ(Remote().open_ad_capping_time, 120);
    EXPECT_FALSE(Remote().open_ad_on_off);
    analytics.checks.back()(platform::DependencyStatus::Available);
    Seconds(1.0);
    // The first run's fetch succeeded, so this one line belongs to the second run.
    EXPECT_EQ(LogCount("Fetch encountered an error."), 1);
    EXPECT_EQ(Remote().inter_ad_loop_time, 60);
}

TEST_F(RemoteConfigTest, DependencyChecksRepeatEverySecondUpToSixtyUntilOneSucceeds) {
    Launch();
    Seconds(10.0);
    // Ten seconds after the launch frame: 1 + 10 = 11.
    EXPECT_EQ(analytics.checks.size(), 11u) << "one at the first frame, then one a second";
    // Answers the fourth check. A refusal is logged, but the checks go on.
    analytics.checks[3](platform::DependencyStatus::UnavailableUpdating);
    EXPECT_EQ(LogCount("UnavailableUpdating"), 1);
    EXPECT_FALSE(mt::FirebaseManager::Instance->isInitialized);
    Seconds(70.0);
    // 80 seconds have passed, which would make 81 checks without the limit.
    EXPECT_EQ(analytics.checks.size(), 60u);
    // The last check may be answered after the checks have stopped, and it still starts the
    // services.
    analytics.checks[59](platform::DependencyStatus::Available);
    EXPECT_TRUE(mt::FirebaseManager::Instance->isInitialized);
    EXPECT_EQ(LogCount("RemoteConfig configured and ready!"), 1);
}

TEST_F(RemoteConfigTest, EveryFetchEndsWithOnFetchDone) {
    int done = 0;
    Launch();
    // Set after Launch, which creates the component, and before the answer below, which begins the
    // fetch.
    Remote().OnFetchDone = [&done] { ++done; };
    analytics.checks.back()(platform::DependencyStatus::Available); // no server file: a failed fetch
    ASSERT_TRUE(StepUntil([&] { return done == 1; }));
    Serve(R"({"ads_inters_loop": 45})");
    // Fetches again within the same run, with no further dependency check.
    Remote().FetchDataAsync();
    ASSERT_TRUE(StepUntil([&] { return done == 2; }));
    Frames(1); // the values are applied once the activation has completed
    EXPECT_EQ(Remote().inter_ad_loop_time, 45);
}

} // namespace
