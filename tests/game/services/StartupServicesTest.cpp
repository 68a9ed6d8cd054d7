// Attribution callbacks, the social network's start and its hiding of the game, and the in-app review routine.
#include "engine/ui/Button.h"
#include "game/services/ServicesFixture.h"
#include "platform/Network.h"
#include "platform/Settings.h"
#include "platform/local/EventLog.h"
#include "platform/local/LocalSocialNetwork.h"
#include "platform/local/LocalStoreReview.h"
#include "services/AppsFlyerManager.h"
#include "services/InAppReview.h"

namespace {

class StartupServicesTest : public mttest::ServicesFixture {
protected:
    std::string Events() const {
        std::ifstream in(dir / "events.jsonl");
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
};

TEST_F(StartupServicesTest, AttributionStartsWithTheDeploymentKeyAndLogsPayloadsByLengthOnly) {
    Launch();
    ads.CompleteInit();
    EXPECT_EQ(attribution.devKey, "testDevKey");
    EXPECT_EQ(attribution.app, platform::Settings::Current().applicationIdentifier);
    EXPECT_EQ(attribution.starts, 1);
    // The payload carries an address-like value so that the last check can prove that payload text
    // stays out of the log.
    const std::string payload = R"({"af_status":"Non-organic","media_source":"someone@example.com"})";
    attribution.callbacks.onConversionDataSuccess(payload);
    attribution.callbacks.onAppOpenAttributionFailure("network down");
    attribution.callbacks.onAppOpenAttribution("throw");
    // Each entry is the callback's name and the length of its text: "network down" gives 12 and
    // "throw" gives 5.
    EXPECT_EQ(attribution.logged,
              (std::vector<std::string>{"onConversionDataSuccess:" + std::to_string(payload.size()),
                                        "onAppOpenAttributionFailure:12", "onAppOpenAttribution:5"}));
    EXPECT_EQ(attribution.parses, 1) << "failures are logged, not parsed";
    EXPECT_EQ(LogCount("could not be parsed"), 1);
    EXPECT_EQ(LogCount("someone@example.com"), 0);
}

TEST_F(StartupServicesTest, SocialNetworkActivatesEachRunAndFreezesTheGameWhileItHidesIt) {
    // The log is declared before the service built on it, so it is destroyed after it.
    platform::EventLog log(dir / "events.jsonl");
    platform::LocalSocialNetwork social(log);
    platform::SocialNetworkService::SetCurrent(&social);
    Launch();
    Frames(1);
    EXPECT_NE(Events().find("activate_app"), std::string::npos);
    EXPECT_FLOAT_EQ(world->GetClock().TimeScale(), 1.0f) << "the local network never hides the game by itself";
    social.SetGameShown(false);
    // Hiding drops the time scale from 1 to 0, and showing the game again brings it back to 1.
    EXPECT_FLOAT_EQ(world->GetClock().TimeScale(), 0.0f);
    social.SetGameShown(true);
    EXPECT_FLOAT_EQ(world->GetClock().TimeScale(), 1.0f);
}

TEST_F(StartupServicesTest, ReviewRoutineLaunchesTheGrantedFlowAndEndsWhenTheSheetCloses) {
    platform::EventLog log(dir / "events.jsonl");
    platform::LocalStoreReview review(log);
    platform::StoreReviewService::SetCurrent(&review);
    Launch();
    mt::InAppReview& component = *mt::InAppReview::Instance.Get();
    bool ended = false;
    // The component and the flag are passed as parameters, not captured. The lambda object is a
    // temporary that dies with this statement, while parameters live in the coroutine's frame for
    // as long as it is suspended.
    component.StartCoroutine([](mt::InAppReview& r, bool& done) -> engine::Routine {
        co_await r.RequestReview();
        done = true;
    }(component, ended));
    Frames(2);
    ASSERT_TRUE(review.SheetShown());
    // With the sheet still open the routine must be waiting, so the line after its co_await has
    // not run.
    EXPECT_FALSE(ended);
    EXPECT_TRUE(engine::Button::Press(platform::LocalStoreReview::kDismissButton));
    Frames(3);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(review.SheetShown());
}

TEST_F(StartupServicesTest, ReviewRoutineEndsQuietlyWhenTheStoreGivesNoFlow) {
    platform::EventLog log(dir / "events.jsonl");
    platform::LocalStoreReview review(log);
    platform::StoreReviewService::SetCurrent(&review);
    // Set before Launch, so the store is already out of reach when the review is asked for.
    platform::Network::SetInternetReachability(platform::NetworkReachability::NotReachable);
    Launch();
    mt::InAppReview::Instance->StartCoroutine(mt::InAppReview::Instance->RequestReview());
    Frames(3);
    EXPECT_FALSE(review.SheetShown());
    // The routine gives up with exactly one log line and no sheet.
    EXPECT_EQ(LogCount("the store gave no review flow"), 1);
}

} // namespace
