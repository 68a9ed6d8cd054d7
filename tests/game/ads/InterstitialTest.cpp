// Interstitial pacing: the gate, the auto-fill pause, and each requester's action run exactly once.
#include "ads/AdsManager.h"
#include "core/GamePlayController.h"
#include "engine/storage/PrefsStore.h"
#include "game/services/ServicesFixture.h"
#include "platform/Settings.h"
#include "services/RemoteConfigControl.h"

#include <algorithm>
#include <optional>
#include <random>

namespace {

using mttest::AdFormat;

class InterstitialTest : public mttest::ServicesFixture {
protected:
    // Tests that take no table can start at once from a fresh run, while table tests call Relaunch
    // again for each row.
    InterstitialTest() { Relaunch(); }

    // A new install's run whose ad service has initialised, with the player colouring.
    void Relaunch() {
        FreshInstall();
        Launch();
        ads.CompleteInit();
        // Lifts the limit of one full-screen ad that holds until the first colouring; otherwise
        // tests that show several interstitials would be refused from the second on. The tutorial
        // is left unfinished, so a test that needs an ad shown must call FinishTutorial itself.
        Ads().OnPlayerColoured();
        Frames(1);
    }

    const std::string& Unit() const { return platform::Settings::Current().interstitialAdUnitId; }
    platform::AdMediation::FormatEvents& Events() { return ads.Events(AdFormat::Interstitial); }
    // The counter is captured by reference and may be raised later, when the ad closes, so it has
    // to outlive the request.
    void Request(int& ran, bool ignoreCapping = false) {
        Ads().ShowInterstitial([&ran] { ++ran; }, "", ignoreCapping);
    }

    // A shown interstitial that closes now: the capping interval starts here.
    void CloseOneNow() {
        int ran = 0;
        ads.ready[AdFormat::Interstitial] = true;
        // Capping is ignored so that this works inside a running interval too, but the tutorial
        // must already be finished or no ad is shown.
        Request(ran, true);
        Events().OnAdHidden.Raise(Unit(), {});
        ASSERT_EQ(ran, 1);
    }
};

TEST_F(InterstitialTest, GateAllowsOnlyAfterTheTutorialOutsideTheCappingAndWithAdsNotRemoved) {
    struct Case {
        const char* name;
        bool tutorialFinished;
        bool adsRemoved;
        // Seconds of game time between the last close and the request.
        std::optional<double> sinceClose; // none: the first request of the run
        int capping;
        bool ignoreCapping;
        bool shown;
    };
    // With no earlier close there is no interval to wait for, so even 999 s of capping lets the
    // first request through. The limit includes its boundary: with 30 s of capping, 29 s is
    // refused and 30 s passes.
    const Case cases[] = {
        {"first request of the run passes any capping up to 999 s", true, false, std::nullopt, 999, false, true},
        {"tutorial not finished", false, false, std::nullopt, 30, false, false},
        {"29 s after a close", true, false, 29.0, 30, false, false},
        {"30 s after a close", true, false, 30.0, 30, false, true},
        {"29 s after a close, capping ignored", true, false, 29.0, 30, true, true},
        {"ads removed", true, true, std::nullopt, 30, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Relaunch();
        // Fetched after Relaunch so that it belongs to the run being tested.
        mt::GamePlayController& play = PlayController();
        // Has to come before CloseOneNow, whose ad would be refused during the tutorial.
        if (c.tutorialFinished) FinishTutorial();
        Remote().inter_ad_capping_time = c.capping;
        if (c.sinceClose) {
            CloseOneNow();
            Seconds(*c.sinceClose);
        }
        if (c.adsRemoved) Ads().RemoveAds();
        // Removes the show made by CloseOneNow, so the count below covers the tested request
        // alone.
        ads.shows.clear();
        ads.ready[AdFormat::Interstitial] = true;
        // Log lines add up over the rows, so the difference is compared and not the total.
        const int missTimeBefore = LogCount("miss time");
        int ran = 0;
        Request(ran, c.ignoreCapping);
        EXPECT_EQ(ads.ShowsOf(AdFormat::Interstitial), c.shown ? 1 : 0);
        // A refused request runs its action inside the call. An allowed one holds it until the ad
        // closes, so the count is still 0 here and becomes 1 after the hidden event.
        EXPECT_EQ(ran, c.shown ? 0 : 1) << "a refused request continues at once";
        EXPECT_EQ(LogCount("miss time") - missTimeBefore, c.shown ? 0 : 1);
        EXPECT_EQ(play.isPauseAutoFill, c.shown) << "only an allowed request pauses auto-fill";
        if (c.shown) {
            Events().OnAdHidden.Raise(Unit(), {});
            EXPECT_EQ(ran, 1);
            EXPECT_FALSE(play.isPauseAutoFill);
        }
    }
}

TEST_F(InterstitialTest, AllowedRequestThatShowsNothingRestoresTheAutoFillPause) {
    struct Case {
        const char* name;
        bool ready;
        bool displayFails;
        bool pausedBefore;
    };
    for (const Case& c :
         {Case{"none ready", false, false, false}, Case{"none ready, already paused", false, false, true},
          Case{"display failed", true, true, false}, Case{"display failed, already paused", true, true, true}}) {
        SCOPED_TRACE(c.name);
        Relaunch();
        FinishTutorial();
        mt::GamePlayController& play = PlayController();
        // The earlier state has to come back, not simply false: the rows that start paused would
        // fail if the pause were just cleared at the end.
        play.isPauseAutoFill = c.pausedBefore;
        ads.ready[AdFormat::Interstitial] = c.ready;
        int ran = 0;
        Request(ran);
        // With none ready, the action and the restored pause are both done before Request returns.
        // A failing display keeps them waiting until its event arrives.
        if (c.displayFails) {
            EXPECT_TRUE(play.isPauseAutoFill) << "paused while the ad is asked for";
            Events().OnAdDisplayFailed.Raise(Unit(), {}, {});
        }
        EXPECT_EQ(ran, 1);
        EXPECT_EQ(play.isPauseAutoFill, c.pausedBefore);
    }
}

TEST_F(InterstitialTest, DisplayFailureStartsNoCappingInterval) {
    FinishTutorial();
    CloseOneNow();
    // Waits out the interval started by the close above, so the next request is allowed.
    Seconds(30.0);
    ads.ready[AdFormat::Interstitial] = true;
    int ran = 0;
    Request(ran);
    Events().OnAdDisplayFailed.Raise(Unit(), {}, {});
    ads.ready[AdFormat::Interstitial] = true;
    Request(ran);
    // The three are the one from CloseOneNow, the one that failed and the one after it. No time
    // passes between the last two, so an interval started by the failure would have refused the
    // third.
    EXPECT_EQ(ads.ShowsOf(AdFormat::Interstitial), 3) << "the failed display did not hold the next one back";
}

TEST_F(InterstitialTest, NotReadyRequestsALoadAndReadyOneDoesNot) {
    FinishTutorial();
    // Start-up has already loaded an interstitial, so later counts are compared with this one.
    const int loads = ads.LoadsOf(AdFormat::Interstitial);
    int ran = 0;
    Request(ran);
    EXPECT_EQ(ads.LoadsOf(AdFormat::Interstitial), loads + 1);
    EXPECT_EQ(LogCount("ad not ready"), 1);
    ads.ready[AdFormat::Interstitial] = true;
    // With an ad already in hand, asking for a load sends no request and leaves a log line
    // instead.
    Ads().LoadInterstitial();
    EXPECT_EQ(ads.LoadsOf(AdFormat::Interstitial), loads + 1);
    EXPECT_EQ(LogCount("Load Full Ads - AdsIsReady - Not Load"), 1);
}

// Events the service may send for one shown interstitial, duplicated and in any order.
enum class Ev { Displayed, Hidden, DisplayFailed, Clicked };

TEST_F(InterstitialTest, EveryActionRunsExactlyOnceWhateverTheOrderOfEvents) {
    FinishTutorial();
    for (unsigned seed = 0; seed < 40; ++seed) {
        SCOPED_TRACE(seed);
        // The generator's sequence for a seed is fixed by the standard, so the seed in the trace
        // identifies the failing case. std::shuffle may order the events differently in another
        // standard library.
        std::mt19937 random(seed);
        std::vector<Ev> events = {Ev::Displayed, Ev::Clicked};
        // One to three closing events are added. At least one is needed, as the first action would
        // otherwise never run.
        for (int i = 0, n = 1 + static_cast<int>(random() % 3); i < n; ++i)
            events.push_back(random() % 2 ? Ev::Hidden : Ev::DisplayFailed);
        std::shuffle(events.begin(), events.end(), random);

        int first = 0;
        int second = 0;
        ads.ready[AdFormat::Interstitial] = true;
        // Capping is ignored because an earlier seed's hidden event has started an interval and no
        // time passes between seeds.
        Request(first, true);
        ads.ready[AdFormat::Interstitial] = true; // a network that says "ready" while one shows
        Request(second, true);
        EXPECT_EQ(second, 1) << "a second request while one is on screen goes on at once";
        for (Ev e : events) {
            switch (e) {
            case Ev::Displayed:
                Events().OnAdDisplayed.Raise(Unit(), {});
                break;
            case Ev::Hidden:
                Events().OnAdHidden.Raise(Unit(), {});
                break;
            case Ev::DisplayFailed:
                Events().OnAdDisplayFailed.Raise(Unit(), {}, {});
                break;
            case Ev::Clicked:
                Events().OnAdClicked.Raise(Unit(), {});
                break;
            }
        }
        // The first closing event runs the action; further closing events, or a display or click
        // arriving after it, must not run it again. The second request's action already ran when
        // it was turned away, so its count must not move either.
        EXPECT_EQ(first, 1);
        EXPECT_EQ(second, 1);
    }
}

TEST_F(InterstitialTest, AttributionEventsFollowTheRequest) {
    FinishTutorial();
    ads.ready[AdFormat::Interstitial] = true;
    int ran = 0;
    Request(ran);
    Events().OnAdDisplayed.Raise(Unit(), {});
    // The first three are sent by the request in this order: asked for, past the gate, ad
    // available. The last follows the service's displayed event.
    EXPECT_EQ(attribution.events, (std::vector<std::string>{"af_inters_call_show", "af_inters_passed_capping_time",
                                                            "af_inters_available", "af_inters_displayed"}));
}

} // namespace

namespace {

// Until the player first colours a marble, one interstitial or app-open ad at most; and the close
// of any full-screen ad, app-open included, starts the capping interval.
class FirstColouringTest : public mttest::ServicesFixture {
protected:
    // The tutorial is finished but OnPlayerColoured is left out, so a refusal in these tests comes
    // from the one-ad limit or the capping interval.
    FirstColouringTest() {
        Launch();
        FinishTutorial();
        ads.CompleteInit();
        Frames(1);
    }
    const platform::Settings& Ids() const { return platform::Settings::Current(); }
    // Whether an interstitial request now puts one on screen; it is closed again at once.
    bool InterstitialShows() {
        // Compared with the count before the request, because earlier calls in the same test may
        // have shown ads too.
        const int before = ads.ShowsOf(AdFormat::Interstitial);
        ads.ready[AdFormat::Interstitial] = true;
        Ads().ShowInterstitial([] {}, "", false);
        const bool shown = ads.ShowsOf(AdFormat::Interstitial) > before;
        // Closing frees the screen for the next request, but it also starts a new capping
        // interval. A call that shows nothing closes nothing and leaves a running interval as it
        // was.
        if (shown) ads.Events(AdFormat::Interstitial).OnAdHidden.Raise(Ids().interstitialAdUnitId, {});
        ads.ready[AdFormat::Interstitial] = false;
        return shown;
    }
    void AppOpenShownAndDismissed() {
        ads.ready[AdFormat::AppOpen] = true;
        Ads().ShowAppOpen();
        // This is a total for the whole test, so the helper suits one call made before any other
        // app-open show.
        ASSERT_EQ(ads.ShowsOf(AdFormat::AppOpen), 1);
        ads.Events(AdFormat::AppOpen).OnAdHidden.Raise(Ids().appOpenAdUnitId, {});
    }
};

TEST_F(FirstColouringTest, AnAppOpenCloseHoldsInterstitialsBackForTheCappingAndUntilTheFirstColouring) {
    AppOpenShownAndDismissed();
    Seconds(29.0);
    // Colouring comes before the first check, so the refusal at 29 s is due to capping alone. The
    // refused attempt does not restart the interval, and one more second reaches the 30 s limit.
    Ads().OnPlayerColoured();
    EXPECT_FALSE(InterstitialShows()) << "29 s after the app-open closed";
    Seconds(1.0);
    EXPECT_TRUE(InterstitialShows()) << "30 s after it, the player colouring";
}

TEST_F(FirstColouringTest, BeforeTheFirstColouringOnlyOneFullScreenAdShowsWhateverTheWait) {
    AppOpenShownAndDismissed();
    // Far longer than the 30 s interval, so capping cannot be what refuses the interstitial.
    Seconds(120.0);
    EXPECT_FALSE(InterstitialShows()) << "the app-open was the one";
    ads.ready[AdFormat::AppOpen] = true;
    Ads().ShowAppOpen();
    EXPECT_EQ(ads.ShowsOf(AdFormat::AppOpen), 1) << "nor a second app-open";
    // Colouring lifts the limit at once, with no further wait.
    Ads().OnPlayerColoured();
    EXPECT_TRUE(InterstitialShows());
}

TEST_F(FirstColouringTest, WithNoAppOpenTheFirstInterstitialIsTheOne) {
    EXPECT_TRUE(InterstitialShows());
    // The first check closed its ad and so started an interval; 60 s outlasts it, which leaves the
    // one-ad limit as the reason for the refusal.
    Seconds(60.0);
    EXPECT_FALSE(InterstitialShows());
    Ads().OnPlayerColoured();
    EXPECT_TRUE(InterstitialShows());
}

TEST_F(FirstColouringTest, AnAdThatFailedToDisplayDoesNotUseUpTheOne) {
    ads.ready[AdFormat::AppOpen] = true;
    Ads().ShowAppOpen();
    // The player has not coloured and no time passes, so an interstitial can follow only if the
    // failed app-open neither used up the one ad nor started a capping interval.
    ads.Events(AdFormat::AppOpen).OnAdDisplayFailed.Raise(Ids().appOpenAdUnitId, {}, {});
    EXPECT_TRUE(InterstitialShows());
}

} // namespace
