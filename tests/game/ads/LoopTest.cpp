// The interstitial loop and its countdown banner.
#include "ads/AdsManager.h"
#include "ads/AdsWarning.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/ServicesFixture.h"
#include "platform/Settings.h"
#include "services/RemoteConfigControl.h"

namespace {

using mttest::AdFormat;

// Drives the interstitial loop one frame at a time and measures, on the world's clock, when an ad
// is asked for and what the countdown banner reads. A test sets ads.ready, starts the loop and
// steps until ads.shows grows, which is the sign of a request. The banner is looked up by object
// name at each read, so the tests see what a player would see. Timings are compared within two or
// three sixtieths of a second, because events land on frames.
class LoopTest : public mttest::ServicesFixture {
protected:
    LoopTest() {
        Launch();
        FinishTutorial();
        ads.CompleteInit();
        Ads().OnPlayerColoured();
        Frames(1);
    }

    std::string WarningText() const {
        return engine::GameObject::Find("txtContent")->GetComponent<engine::Text>()->GetText();
    }
    mt::AdsWarning& Warning() const { return *engine::GameObject::Find("AdsWarning")->GetComponent<mt::AdsWarning>(); }
    glm::vec2 WarningPosition() const {
        return engine::GameObject::Find("AdsWarning")->GetComponent<engine::RectTransform>()->AnchoredPosition();
    }
    double Now() const { return world->GetClock().Now(); }

    // Steps until the next interstitial is asked for; the texts the banner showed meanwhile,
    // each with the time (from the start of the wait) it first appeared.
    std::vector<std::pair<std::string, double>> RunToNextShow(double maxSeconds = 40.0) {
        // Reaching maxSeconds ends the wait without a failure, so callers check the elapsed time
        // themselves.
        std::vector<std::pair<std::string, double>> texts;
        const double start = Now();
        const std::size_t shows = ads.shows.size();
        while (ads.shows.size() == shows && Now() - start < maxSeconds) {
            Frames(1);
            // Read after the step and before the loop condition is tested again, so a text that
            // appears in the same frame as the request is still recorded. A text that stays up for
            // many frames gives one entry.
            if (const std::string t = WarningText(); !t.empty() && (texts.empty() || texts.back().first != t))
                texts.push_back({t, Now() - start});
        }
        return texts;
    }
};

TEST_F(LoopTest, CountsDownThreeTwoOneThenAsksAtThePeriodAndZeroAfter) {
    ads.ready[AdFormat::Interstitial] = true;
    const double start = Now();
    Ads().StartLoopIntersAds();
    const auto texts = RunToNextShow();
    EXPECT_NEAR(Now() - start, 30.0, 2.0 / 60.0) << "requested at the loop period";
    ASSERT_EQ(texts.size(), 4u);
    const char* expected[] = {"Ads start after : 3s", "Ads start after : 2s", "Ads start after : 1s",
                              "Ads start after : 0s"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(texts[i].first, expected[i]);
        // The countdown fills the last three seconds of the 30 s period: "3s" at 27, "2s" at 28,
        // "1s" at 29 and "0s" at 30.
        EXPECT_NEAR(texts[i].second, 27.0 + double(i), 2.0 / 60.0);
    }
    EXPECT_EQ(WarningPosition(), glm::vec2(Warning()._posShow));
    Seconds(1.5);
    EXPECT_EQ(WarningPosition(), glm::vec2(Warning()._posHide)) << "slides out after the last second";
}

TEST_F(LoopTest, TheNextCycleStartsWhenTheLoopedAdCloses) {
    ads.ready[AdFormat::Interstitial] = true;
    Ads().StartLoopIntersAds();
    RunToNextShow();
    // Separates the request from the close: a cycle counted from the request would end 20 s after
    // the close, not 30.
    Seconds(10.0);
    Ads().StopLoopIntersAds(); // stopping while its ad is up does not stop it for good
    std::vector<bool> prepared;
    // The event is static and the handler holds a reference to a local, so it has to be removed
    // before the test returns.
    const auto id = mt::AdsManager::OnPrepareShowLoopIntersAds.Add([&](bool b) { prepared.push_back(b); });
    ads.Events(AdFormat::Interstitial).OnAdHidden.Raise(platform::Settings::Current().interstitialAdUnitId, {});
    ads.ready[AdFormat::Interstitial] = true;
    const double closed = Now();
    RunToNextShow();
    EXPECT_NEAR(Now() - closed, 30.0, 2.0 / 60.0);
    EXPECT_EQ(prepared, (std::vector<bool>{false, true}));
    mt::AdsManager::OnPrepareShowLoopIntersAds.Remove(id);
}

TEST_F(LoopTest, WithNothingReadyNoWarningShowsAndTheRequestContinuesTheLoop) {
    Ads().StartLoopIntersAds();
    // Counted after the loop has started, so a load made by the start itself is not included.
    const int loads = ads.LoadsOf(AdFormat::Interstitial);
    const double start = Now();
    Seconds(31.0);
    EXPECT_EQ(WarningText(), "");
    EXPECT_GE(ads.LoadsOf(AdFormat::Interstitial), loads + 2) << "a load at 27 s, another with the request at 30 s";
    ads.ready[AdFormat::Interstitial] = true;
    RunToNextShow();
    EXPECT_NEAR(Now() - start, 60.0, 2.0 / 60.0) << "the refused request started the next cycle at once";
}

TEST_F(LoopTest, AShortPeriodStillWaitsTheThreeWarningSeconds) {
    // Set before the start: a period of 1 s is shorter than the countdown, so the wait becomes 3
    // s.
    Remote().inter_ad_loop_time = 1;
    ads.ready[AdFormat::Interstitial] = true;
    const double start = Now();
    Ads().StartLoopIntersAds();
    RunToNextShow();
    EXPECT_NEAR(Now() - start, 3.0, 3.0 / 60.0);
}

TEST_F(LoopTest, RemovingAdsStopsTheLoop) {
    ads.ready[AdFormat::Interstitial] = true;
    Ads().StartLoopIntersAds();
    // Stops the loop before the warning at 27 s; the next 40 s run well past the request due at
    // 30.
    Seconds(10.0);
    Ads().RemoveAds();
    Seconds(40.0);
    EXPECT_TRUE(ads.shows.empty());
    EXPECT_EQ(WarningText(), "");
}

} // namespace
