// Analytics events: names and parameters, errors of the service contained, the first stretch of play.
#include "services/AnalyticsManager.h"
#include "engine/storage/PrefsStore.h"
#include "game/services/ServicesFixture.h"
#include "platform/DateTimeText.h"
#include "services/FirebaseManager.h"

namespace {

using namespace std::chrono;

// Drives the game's analytics manager against a recording service and compares what arrives by
// name, parameters and order. A test starts with Launch, which puts the service components into a
// new world, and then calls the manager or sends the world to the background. Readiness of the
// services is played by answering a stored dependency check, and played time by moving the test
// calendar. The first-stretch tests also follow the stored first time, which passes from one run
// to the next through the preferences.
class AnalyticsManagerTest : public mttest::ServicesFixture {
protected:
    mt::AnalyticsManager& Analytics() const { return *mt::AnalyticsManager::Instance.Get(); }
    // Answers the newest check. The list is not cleared between runs, so after a second Launch
    // this reaches the new run's callback. Launch must come first, because back() needs a stored
    // check.
    void ServicesReady() { analytics.checks.back()(platform::DependencyStatus::Available); }
    // Events named times_per_first_section, with their "timeplayed".
    std::vector<std::string> FirstStretches() const {
        std::vector<std::string> played;
        // at(0) throws when the event has no parameter, and std::get throws when the value is not
        // a string, so a malformed event fails the test instead of being skipped.
        for (const auto& e : analytics.events)
            if (e.name == "times_per_first_section") played.push_back(std::get<std::string>(e.parameters.at(0).value));
        return played;
    }
};

TEST_F(AnalyticsManagerTest, CheckpointsAreTheCheckpointEventNameDirectlyFollowedByTheCheckpoint) {
    Launch();
    // Drops whatever the launch itself sent, so that index 0 below is the event of the first call.
    analytics.events.clear();
    Analytics().LogEventCheckPoint("checkpoint_finish_game");
    Analytics().LogEventCheckPoint("checkpoint_pick_item");
    EXPECT_EQ(analytics.Names(), (std::vector<std::string>{"level_checkpointcheckpoint_finish_game",
                                                           "level_checkpointcheckpoint_pick_item"}));
    EXPECT_TRUE(analytics.events[0].parameters.empty());
}

TEST_F(AnalyticsManagerTest, LogEventWritesItsDebugLineThenSendsTheEventAlone) {
    Launch();
    analytics.events.clear();
    Analytics().LogEvent("pick_model_Train");
    EXPECT_EQ(LogCount("LogEvent : pick_model_Train"), 1);
    // ASSERT, not EXPECT: with no recorded event the test has to stop before events[0] is read.
    ASSERT_EQ(analytics.Names(), std::vector<std::string>{"pick_model_Train"});
    EXPECT_TRUE(analytics.events[0].parameters.empty());
}

TEST_F(AnalyticsManagerTest, EventsCarryTheirParametersInOrder) {
    Launch();
    struct Case {
        const char* name;
        std::function<void(mt::AnalyticsManager&)> log;
        std::string event;
        std::vector<std::pair<std::string, std::string>> parameters;
    };
    // The three ads cases fix how empty text is treated: an empty placement leaves its parameter
    // out, an empty error is still sent beside a placement, and with both empty the event has no
    // parameters.
    const Case cases[] = {
        {"level start", [](auto& a) { a.LogLevelStartEvent("7"); }, "level_start", {{"level", "7"}}},
        {"level fail",
         [](auto& a) { a.LogLevelFailEvent("7", "2"); },
         "level_fail",
         {{"level", "7"}, {"failcount", "2"}}},
        {"earn",
         [](auto& a) { a.LogEarnVirtualCurrencyEvent("gold", "50", "daily"); },
         "earn_virtual_currency",
         {{"virtualCurrencyName", "gold"}, {"value", "50"}, {"source", "daily"}}},
        {"spend",
         [](auto& a) { a.LogSpendVirtualCurrencyEvent("gold", "20", "hint"); },
         "spend_virtual_currency",
         {{"virtualCurrencyName", "gold"}, {"value", "20"}, {"item_name", "hint"}}},
        {"ads event with a placement and no error",
         [](auto& a) { a.LogAdsEvent("ads_show", "home", ""); },
         "ads_show",
         {{"placement", "home"}, {"error", ""}}},
        {"ads event without a placement",
         [](auto& a) { a.LogAdsEvent("ads_fail", "", "timeout"); },
         "ads_fail",
         {{"error", "timeout"}}},
        {"ads event with neither", [](auto& a) { a.LogAdsEvent("ads_call", "", ""); }, "ads_call", {}},
        {"user property", [](auto& a) { a.SetUserproperties("12"); }, "user_property", {{"level", "12"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One launch serves the whole table, so each case has to start from an empty list for the
        // size check to hold.
        analytics.events.clear();
        c.log(Analytics());
        ASSERT_EQ(analytics.events.size(), 1u);
        EXPECT_EQ(analytics.events[0].name, c.event);
        std::vector<std::pair<std::string, std::string>> got;
        for (const auto& p : analytics.events[0].parameters)
            got.push_back({p.name, std::get<std::string>(p.value)});
        EXPECT_EQ(got, c.parameters);
    }
}

TEST_F(AnalyticsManagerTest, AFailingServiceIsLoggedAndTheGameGoesOn) {
    Launch();
    // From here the double throws on events and user properties alike. The two calls below must
    // each swallow that and write one log line, hence the count of 2.
    analytics.failing = true;
    EXPECT_NO_THROW(Analytics().LogEvent("finish_model_Heart"));
    EXPECT_NO_THROW(Analytics().SetUserproperties("3"));
    EXPECT_EQ(LogCount("the analytics service failed: analytics offline"), 2);
}

TEST_F(AnalyticsManagerTest, FirstStretchIsSentOncePerInstallInWholeSeconds) {
    Launch();
    ServicesReady();
    // Set from kStart because Launch has already moved the calendar by a frame. 95.7 seconds must
    // give 95, not 96, and the stored time is 10:00:00 plus 95 seconds, 10:01:35.
    clock.Set(kStart + milliseconds{95'700});
    world->SendApplicationPause(true);
    EXPECT_EQ(FirstStretches(), std::vector<std::string>{"95"});
    EXPECT_EQ(prefs->GetString(mt::AnalyticsManager::FIRSTTIME), "2024-02-01T10:01:35");
    world->SendApplicationPause(false);
    Seconds(30.0);
    world->SendApplicationPause(true);
    Launch();
    ServicesReady();
    world->SendApplicationPause(true);
    EXPECT_EQ(FirstStretches().size(), 1u) << "later backgrounds and later runs send nothing";
}

TEST_F(AnalyticsManagerTest, FirstStretchWaitsForTheServicesAndForAReadableFirstTime) {
    Launch(); // the services never report ready in this run
    clock.Advance(seconds{40});
    world->SendApplicationPause(true);
    EXPECT_TRUE(FirstStretches().empty());
    EXPECT_FALSE(prefs->HasKey(mt::AnalyticsManager::FIRSTTIME));
    // Replaces the missing entry with text in another date format. Save puts it on disk, where the
    // store opened by the next Launch finds it.
    prefs->SetString(mt::AnalyticsManager::FIRSTTIME, "01/02/2024 10:00");
    prefs->Save();
    Launch();
    EXPECT_EQ(LogCount("FIRSTTIME is not a date-time"), 1);
    ServicesReady();
    // Counted from the first run's start the stretch would be 52 seconds (40 + 12), so the
    // expected 12 shows which start was used.
    clock.Advance(seconds{12});
    world->SendApplicationPause(true);
    EXPECT_EQ(FirstStretches(), std::vector<std::string>{"12"}) << "measured from this run's start";
    // The unreadable text has been replaced by a time that parses.
    EXPECT_TRUE(platform::DateTimeText::Parse(prefs->GetString(mt::AnalyticsManager::FIRSTTIME)).has_value());
}

} // namespace
