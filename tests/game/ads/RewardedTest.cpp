// Rewarded ads: the reward action only after a reward, once; with the local network's overlay, closed early or watched.
#include "ads/AdsManager.h"
#include "engine/ui/Button.h"
#include "game/services/ServicesFixture.h"
#include "platform/Settings.h"
#include "platform/local/AdOverlay.h"
#include "platform/local/AdOverlayCloser.h"
#include "platform/local/LocalAdNetwork.h"

#include <algorithm>
#include <random>

namespace {

using mttest::AdFormat;

// Checks that a rewarded ad's action runs only for a reward and no more than once, first with
// events raised by hand and then with the local ad network. The hand-driven tests mark an ad
// ready, call ShowRewarded and raise the mediation events themselves, so they can use orders a
// real ad would hardly give. The local-network tests replace the mediation before Launch and let
// time, the close button or the closer decide the outcome. In both, a captured counter or list
// shows which action ran.
class RewardedTest : public mttest::ServicesFixture {
protected:
    const std::string& Unit() const { return platform::Settings::Current().rewardedAdUnitId; }
    platform::AdMediation::FormatEvents& Events() { return ads.Events(AdFormat::Rewarded); }
};

enum class Ev { Displayed, Reward, Hidden, DisplayFailed };

TEST_F(RewardedTest, TheActionRunsOnceAndOnlyAfterARewardWhateverTheOrderOfEvents) {
    Launch();
    ads.CompleteInit();
    for (unsigned seed = 0; seed < 40; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        // Each round has a display, one ending, up to two rewards and perhaps a second hidden
        // event. After the shuffle a reward may come before the display or after the ad is hidden.
        // The seed fixes the sequence for a given standard library, and the trace names the seed
        // that failed.
        std::vector<Ev> events = {Ev::Displayed, random() % 2 ? Ev::Hidden : Ev::DisplayFailed};
        const int rewards = static_cast<int>(random() % 3);
        for (int i = 0; i < rewards; ++i)
            events.push_back(Ev::Reward);
        if (random() % 2) events.push_back(Ev::Hidden);
        std::shuffle(events.begin(), events.end(), random);

        int ran = 0;
        ads.ready[AdFormat::Rewarded] = true;
        Ads().ShowRewarded([&ran] { ++ran; }, "");
        for (Ev e : events) {
            switch (e) {
            case Ev::Displayed:
                Events().OnAdDisplayed.Raise(Unit(), {});
                break;
            case Ev::Reward:
                Events().OnAdReceivedReward.Raise(Unit(), {"coins", 1}, {});
                break;
            case Ev::Hidden:
                Events().OnAdHidden.Raise(Unit(), {});
                break;
            case Ev::DisplayFailed:
                Events().OnAdDisplayFailed.Raise(Unit(), {}, {});
                break;
            }
        }
        // Two rewards still give 1 and no reward gives 0. All forty rounds use the same manager,
        // so what one round leaves behind is carried into the next.
        EXPECT_EQ(ran, rewards > 0 ? 1 : 0);
    }
}

TEST_F(RewardedTest, TheSecondRequestBeforeTheFirstShowsReplacesItsAction) {
    Launch();
    ads.CompleteInit();
    std::vector<std::string> ran;
    ads.ready[AdFormat::Rewarded] = true;
    Ads().ShowRewarded([&] { ran.push_back("first"); }, "");
    ads.ready[AdFormat::Rewarded] = true;
    Ads().ShowRewarded([&] { ran.push_back("second"); }, "");
    Events().OnAdReceivedReward.Raise(Unit(), {"coins", 1}, {});
    // The first reward uses up the action, so this second one finds nothing to run; the list would
    // otherwise hold "second" twice.
    Events().OnAdReceivedReward.Raise(Unit(), {"coins", 1}, {});
    EXPECT_EQ(ran, std::vector<std::string>{"second"});
}

TEST_F(RewardedTest, NothingReadyTellsThePlayerAsksForOneAndRunsNothing) {
    Launch();
    ads.CompleteInit();
    Frames(60);
    // Taken after 60 frames so that loads made during start-up stay out of the count.
    const int loads = ads.LoadsOf(AdFormat::Rewarded);
    int ran = 0;
    Ads().ShowRewarded([&ran] { ++ran; }, "");
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(ads.LoadsOf(AdFormat::Rewarded), loads + 1);
    EXPECT_EQ(os.toasts, std::vector<std::string>{"No video available right now"});
    // The whole list is compared, so the call is reported even with no ad to show, and nothing
    // else is reported with it.
    EXPECT_EQ(attribution.events, std::vector<std::string>{"af_rewarded_call_show"});
    EXPECT_TRUE(ads.shows.empty());
}

// The whole road with the local ad network and its overlay: what the player does decides.
class RewardedOnLocalNetworkTest : public RewardedTest {
protected:
    // Runs after the base fixture is built and before the test calls Launch, so the game starts
    // with this network as its mediation. Config is static because it is called while this object
    // is still being built.
    RewardedOnLocalNetworkTest() : network(Config()) { platform::AdMediation::SetCurrent(&network); }

    static platform::AdNetworkConfig Config() {
        platform::AdNetworkConfig c;
        // Initialising and loading take 0.3 s together, well inside the one-second waits of the
        // tests. Full fill and no failures take chance out of the results.
        c.initSeconds = 0.1;
        c.loadSeconds = 0.2;
        c.fillRate = 1.0;
        c.failureRate = 0.0;
        c.rewardedSeconds = 5.0;
        return c;
    }

    platform::LocalAdNetwork network;
};

TEST_F(RewardedOnLocalNetworkTest, ClosedEarlyGrantsNothingWatchedToTheEndGrantsOnce) {
    Launch();
    FinishTutorial();
    struct Case {
        const char* name;
        double watched;
        int granted;
    };
    // The reward needs 5 s of watching: 4 s earns nothing, while 5.2 s passes the mark with a few
    // frames to spare. The early close comes first, so the second case also shows that it does not
    // block the next ad.
    for (const Case& c : {Case{"closed after 4 s", 4.0, 0}, Case{"watched 5 s", 5.2, 1}}) {
        SCOPED_TRACE(c.name);
        // Gives the network time to load: the first ad in the first round, its successor in the
        // second.
        Seconds(1.0);
        ASSERT_TRUE(Ads().AdsRewardedRedy());
        int ran = 0;
        Ads().ShowRewarded([&ran] { ++ran; }, "");
        ASSERT_NE(network.Showing(), nullptr);
        EXPECT_FALSE(Ads().IsCanShowAOA()) << "no app-open while the rewarded ad is up";
        Seconds(c.watched);
        EXPECT_TRUE(engine::Button::Press(platform::AdOverlay::kCloseButton));
        // The result is read only after the close has had two frames to reach the manager.
        Frames(2);
        EXPECT_EQ(ran, c.granted);
        EXPECT_TRUE(Ads().IsCanShowAOA());
    }
}

TEST_F(RewardedOnLocalNetworkTest, AnInterstitialWithinTheCappingAfterARewardedCloseIsRefused) {
    Launch();
    FinishTutorial();
    Seconds(1.0);
    Ads().ShowRewarded([] {}, "");
    network.Showing()->WatchToEnd();
    network.Showing()->Close();
    Frames(1); // the hidden event stamps the close time
    // One second short of the 30 s capping, so the request is refused. The log count tells this
    // refusal from one with another cause, such as no ad being ready.
    Seconds(29.0);
    int ran = 0;
    const int refusedBefore = LogCount("miss time");
    Ads().ShowInterstitial([&ran] { ++ran; }, "", false);
    EXPECT_EQ(LogCount("miss time"), refusedBefore + 1);
    Seconds(1.0);
    Ads().ShowInterstitial([&ran] { ++ran; }, "", false);
    // The count has not moved, so the second request passed the capping at 29 + 1 = 30 s.
    EXPECT_EQ(LogCount("miss time"), refusedBefore + 1);
    ASSERT_NE(network.Showing(), nullptr) << "30 s after the rewarded close the interstitial shows";
    EXPECT_EQ(network.Showing()->Format(), platform::AdFormat::Interstitial);
}

TEST_F(RewardedOnLocalNetworkTest, AnUnattendedRunClosesEachOverlayOnceShownARewardedOneOnceEarned) {
    Launch();
    FinishTutorial();
    platform::AdOverlayCloser* closer = platform::AdOverlayCloser::Create();
    Seconds(1.0);
    int ran = 0;
    Ads().ShowInterstitial([&ran] { ++ran; }, "", false);
    ASSERT_NE(network.Showing(), nullptr);
    Frames(1);
    EXPECT_NE(network.Showing(), nullptr) << "left on screen for its first frame";
    // Three frames after the show the overlay is gone and its action has run, with no button
    // pressed by the test.
    Frames(2);
    EXPECT_EQ(network.Showing(), nullptr);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(closer->Closed(), 1);

    Seconds(1.0);
    int rewarded = 0;
    Ads().ShowRewarded([&rewarded] { ++rewarded; }, "");
    ASSERT_NE(network.Showing(), nullptr);
    // The reward comes at 5 s: at 4.5 the overlay must still be up, and at 5.5 it must be closed
    // with the reward granted. Closed() adds up over both ads, hence 2 at the end.
    Seconds(4.5);
    EXPECT_NE(network.Showing(), nullptr) << "watched until the reward is earned";
    Seconds(1.0);
    EXPECT_EQ(network.Showing(), nullptr);
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(closer->Closed(), 2);
}

} // namespace
