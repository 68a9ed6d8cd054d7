// What all formats share: start-up, the run counter, load back-off, the app-open suppression flag and revenue events.
#include "ads/AdUserId.h"
#include "ads/AdsManager.h"
#include "ads/BannerAdsLoader.h"
#include "engine/input/Input.h"
#include "engine/storage/PrefsStore.h"
#include "game/services/ServicesFixture.h"
#include "platform/Network.h"
#include "platform/Settings.h"
#include "services/RemoteConfigControl.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

namespace {

using mttest::AdFormat;

class AdsCoreTest : public mttest::ServicesFixture {
protected:
    const platform::Settings& Ids() const { return platform::Settings::Current(); }

    // Game time from a load failure to the retry that follows it.
    double TimeToRetry(const std::function<int()>& requests, const std::function<void()>& fail) {
        // The count is read before the failure is raised, so a retry made inside the handler would
        // also be seen, as a wait of 0 s.
        const int before = requests();
        const double start = world->GetClock().Now();
        fail();
        // The 100 s limit lies above the longest expected wait of 64.5 s. If no retry comes, the
        // loop still ends and returns about 100, which fails the caller's comparison instead of
        // hanging the test.
        while (requests() == before && world->GetClock().Now() - start < 100.0)
            Frames(1);
        return world->GetClock().Now() - start;
    }
};

TEST_F(AdsCoreTest, EachRunCountsItselfAndGivesTheServiceTheSameRandomUserId) {
    Launch();
    EXPECT_EQ(Ads().CountOpenGame(), 1);
    // Kept as a copy, because later launches may write ads.userId again and the comparisons need
    // the first run's value.
    const std::string first = ads.userId;
    EXPECT_TRUE(mt::AdUserId::IsWellFormed(first));
    EXPECT_EQ(ads.sdkKey, Ids().maxSdkKey);
    EXPECT_EQ(ads.initCalls, 1);
    Launch();
    EXPECT_EQ(Ads().CountOpenGame(), 2);
    EXPECT_EQ(ads.userId, first) << "one identifier per install";
    EXPECT_EQ(LogCount(first), 0) << "never logged";
    // Launch alone continues the same install, which is why the counter reached 2 above.
    // FreshInstall drops what was stored, so the next run has to make a new identifier.
    FreshInstall();
    Launch();
    EXPECT_NE(ads.userId, first);
}

TEST_F(AdsCoreTest, TheRunCounterStopsAtItsTopInsteadOfWrapping) {
    // The first value takes one last normal step, 2147483646 to 2147483647. The second is already
    // at the top, where adding one would overflow a signed int, and has to stay there.
    for (const int stored : {std::numeric_limits<int>::max() - 1, std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(stored);
        FreshInstall();
        {
            // Written after FreshInstall, so the value is not wiped, and inside its own block, so
            // this store is saved and gone before Launch starts the run that counts from it.
            engine::PrefsStore storedPrefs(dir / "prefs.json");
            storedPrefs.SetInt("CountOpenGame", stored);
            ASSERT_TRUE(storedPrefs.Save());
        }
        Launch();
        EXPECT_EQ(Ads().CountOpenGame(), std::numeric_limits<int>::max());
    }
}

TEST_F(AdsCoreTest, InitialisationSetsUpTheFlaggedFormatsAndStartsAttribution) {
    Launch();
    ads.CompleteInit();
    // One second is enough to pass the 0.5 s delay before the rewarded load.
    Seconds(1.0);
    EXPECT_EQ(attribution.starts, 1);
    EXPECT_EQ(attribution.devKey, "testDevKey");
    EXPECT_EQ(ads.LoadsOf(AdFormat::Interstitial), 1);
    EXPECT_EQ(ads.LoadsOf(AdFormat::Rewarded), 1) << "0.5 s after the set-up";
    // The whole list is compared, so order and extra calls matter: the MREC is created but not
    // shown, and the banner has its adaptive setting turned off before it is shown.
    EXPECT_EQ(ads.views,
              (std::vector<std::string>{"create MREC", "create BANNER", "extra adaptive_banner=false", "show BANNER"}));
    EXPECT_EQ(ads.bannerColor, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(ads.bannerWidth, static_cast<float>(engine::Input::ScreenWidth()));
}

TEST_F(AdsCoreTest, LoadFailuresBackOffDoublingUpTo64SecondsAndASuccessStartsAgain) {
    struct Case {
        const char* name;
        AdFormat format;
        double extra; // the banner is created again half a second after its retry
    };
    for (const Case& c : {Case{"interstitial", AdFormat::Interstitial, 0.0}, Case{"rewarded", AdFormat::Rewarded, 0.0},
                          Case{"banner", AdFormat::Banner, 0.5}}) {
        SCOPED_TRACE(c.name);
        // Each format starts on a new install and run, so no delay grown by the previous format
        // carries over.
        FreshInstall();
        Launch();
        ads.CompleteInit();
        Seconds(1.0);
        auto requests = [&] {
            // A banner retry creates the view again, so its requests are counted from the recorded
            // view calls and not from the loads.
            if (c.format != AdFormat::Banner) return ads.LoadsOf(c.format);
            return static_cast<int>(std::count(ads.views.begin(), ads.views.end(), "create BANNER"));
        };
        auto fail = [&] { ads.Events(c.format).OnAdLoadFailed.Raise("unit", {204, "No fill"}); };
        // No load succeeds between these failures, so each wait doubles the last until the sixth
        // reaches 64 s and the rest stay there. For the banner the first wait is 2.0 + 0.5 = 2.5
        // s. The tolerance of 2/60 s allows for time being measured in whole frames.
        for (double expected : {2.0, 4.0, 8.0, 16.0, 32.0, 64.0, 64.0, 64.0})
            EXPECT_NEAR(TimeToRetry(requests, fail), expected + c.extra, 2.0 / 60.0);
        // The waits had reached 64 s, so a 2 s wait after this shows that a successful load resets
        // the sequence.
        ads.Events(c.format).OnAdLoaded.Raise("unit", {});
        EXPECT_NEAR(TimeToRetry(requests, fail), 2.0 + c.extra, 2.0 / 60.0);
    }
}

TEST_F(AdsCoreTest, BannerHandlersAreRegisteredOnceHoweverOftenItIsCreatedAgain) {
    Launch();
    ads.CompleteInit();
    // Handlers must not pile up with repeated calls: with two of them registered, one load failure
    // would be handled twice.
    for (int i = 0; i < 10; ++i)
        Ads().TryInitAndRequestAd();
    EXPECT_EQ(ads.Events(AdFormat::Banner).OnAdLoadFailed.Count(), 1u);
    EXPECT_EQ(ads.Events(AdFormat::Banner).OnAdLoaded.Count(), 1u);
}

TEST_F(AdsCoreTest, SuppressionFlagIsFalseOnlyWhileAFullScreenRequestIsInProgress) {
    Launch();
    ads.CompleteInit();
    // Before the first colouring only one interstitial or app-open ad may show, which would refuse
    // the second interstitial in the steps below.
    Ads().OnPlayerColoured();
    const std::string inters = Ids().interstitialAdUnitId;
    const std::string rewarded = Ids().rewardedAdUnitId;
    // Capping is ignored, so interstitials that follow each other with no time between them are
    // not refused by the interval.
    auto interstitial = [&](bool ready) {
        ads.ready[AdFormat::Interstitial] = ready;
        Ads().ShowInterstitial([] {}, "", true);
    };
    // Unlike an interstitial request, a rewarded one with nothing ready leaves the flag false; the
    // flag comes back when a rewarded ad is hidden or fails to display.
    auto reward = [&](bool ready) {
        ads.ready[AdFormat::Rewarded] = ready;
        Ads().ShowRewarded([] {}, "");
    };
    struct Step {
        const char* name;
        std::function<void()> act;
        bool canShowAOA;
    };
    // The steps share one run and depend on their order. The refused step must come before
    // FinishTutorial, for example. The same call, interstitial(false), leaves the flag false while
    // an ad is on screen, since that ad still owns it, but true when nothing is showing.
    const Step steps[] = {
        {"first frame", [] {}, true},
        {"interstitial refused (tutorial)", [&] { interstitial(true); }, true},
        {"interstitial shown",
         [&] {
             FinishTutorial();
             interstitial(true);
         },
         false},
        {"interstitial hidden", [&] { ads.Events(AdFormat::Interstitial).OnAdHidden.Raise(inters, {}); }, true},
        {"interstitial shown again", [&] { interstitial(true); }, false},
        {"a second request while it is on screen", [&] { interstitial(false); }, false},
        {"interstitial display failed",
         [&] { ads.Events(AdFormat::Interstitial).OnAdDisplayFailed.Raise(inters, {}, {}); }, true},
        {"interstitial not ready", [&] { interstitial(false); }, true},
        {"rewarded not ready", [&] { reward(false); }, false},
        {"rewarded shown", [&] { reward(true); }, false},
        {"reward granted, the ad still on screen",
         [&] { ads.Events(AdFormat::Rewarded).OnAdReceivedReward.Raise(rewarded, {}, {}); }, false},
        {"rewarded hidden", [&] { ads.Events(AdFormat::Rewarded).OnAdHidden.Raise(rewarded, {}); }, true},
        {"rewarded shown again", [&] { reward(true); }, false},
        {"a reward, then hidden",
         [&] {
             // The reward alone does not bring the flag back, as the ad is still on screen; it is
             // the hidden event that does.
             ads.Events(AdFormat::Rewarded).OnAdReceivedReward.Raise(rewarded, {}, {});
             ads.Events(AdFormat::Rewarded).OnAdHidden.Raise(rewarded, {});
         },
         true},
        {"app-open shown",
         [&] {
             ads.ready[AdFormat::AppOpen] = true;
             Ads().ShowAppOpen();
         },
         false},
        {"app-open dismissed", [&] { ads.Events(AdFormat::AppOpen).OnAdHidden.Raise(Ids().appOpenAdUnitId, {}); },
         true},
        {"rewarded shown once more", [&] { reward(true); }, false},
        {"rewarded display failed", [&] { ads.Events(AdFormat::Rewarded).OnAdDisplayFailed.Raise(rewarded, {}, {}); },
         true},
    };
    for (const Step& step : steps) {
        step.act();
        // The step's name goes into the message, as a failure in one step does not stop the later
        // ones from running.
        EXPECT_EQ(Ads().IsCanShowAOA(), step.canShowAOA) << step.name;
    }
    // The last step left the flag true, so the false result here can come only from the remote
    // switch. The switch is turned back on before RemoveAds so that each cause is checked alone.
    Remote().open_ad_on_off = false;
    EXPECT_FALSE(Ads().IsCanShowAOA()) << "the remote switch";
    Remote().open_ad_on_off = true;
    Ads().RemoveAds();
    EXPECT_FALSE(Ads().IsCanShowAOA()) << "ads removed";
}

TEST_F(AdsCoreTest, EveryPaidImpressionSendsOneAdImpressionWithItsSixParameters) {
    Launch();
    ads.CompleteInit();
    // Drops events sent during start-up, so the indexes below match the order in which revenue is
    // raised.
    analytics.events.clear();
    const std::pair<AdFormat, std::string> formats[] = {{AdFormat::Interstitial, "Interstitial"},
                                                        {AdFormat::Rewarded, "Rewarded"},
                                                        {AdFormat::Banner, "Banner"},
                                                        {AdFormat::Mrec, "Mrec"},
                                                        {AdFormat::AppOpen, "AppOpen"}};
    const std::string units[] = {Ids().interstitialAdUnitId, Ids().rewardedAdUnitId, Ids().bannerAdUnitId,
                                 Ids().mrecAdUnitId, Ids().appOpenAdUnitId};
    for (std::size_t i = 0; i < 5; ++i) {
        // Each format gets its own revenue, 0.001 up to 0.005, so an event carrying another
        // format's value would be noticed.
        const platform::AdInfo info{units[i], platform::AdFormatName(formats[i].first), "TestNet", "",
                                    0.001 * double(i + 1)};
        ads.Events(formats[i].first).OnAdRevenuePaid.Raise(units[i], info);
    }
    // An assertion and not an expectation, because the loop below indexes five events; the
    // parameter count is checked the same way before its indexes are used.
    ASSERT_EQ(analytics.events.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(formats[i].second);
        const auto& e = analytics.events[i];
        EXPECT_EQ(e.name, "ad_impression");
        ASSERT_EQ(e.parameters.size(), 6u);
        const char* names[] = {"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"};
        for (std::size_t p = 0; p < 6; ++p)
            EXPECT_EQ(e.parameters[p].name, names[p]);
        using Text = std::string;
        // std::get throws if the variant holds another type, so these lines also check that the
        // revenue is sent as a double and the other parameters as text.
        EXPECT_EQ(std::get<Text>(e.parameters[0].value), "AppLovin");
        EXPECT_EQ(std::get<Text>(e.parameters[1].value), "TestNet");
        EXPECT_EQ(std::get<Text>(e.parameters[2].value), formats[i].second)
            << "the unit by its format, not its identifier";
        EXPECT_EQ(std::get<Text>(e.parameters[3].value), platform::AdFormatName(formats[i].first));
        EXPECT_DOUBLE_EQ(std::get<double>(e.parameters[4].value), 0.001 * double(i + 1));
        EXPECT_EQ(std::get<Text>(e.parameters[5].value), "USD");
    }
}

TEST_F(AdsCoreTest, AppOpenOnReturnNeedsTimeAwayAndTimeSinceTheLastOne) {
    using std::chrono::seconds;
    struct Case {
        const char* name;
        // Seconds spent in the background.
        int away;
        std::optional<int> dismissedAgo; // none: no app-open ad dismissed this run
        bool ready;
        // Shows and loads expected from the return alone.
        int shows;
        int loads;
    };
    // Both limits include their boundary: 15 s away is enough and 14 is not, and a dismissal 30 s
    // ago is old enough while 25 is not. When both are met but no ad is ready, the return loads
    // one instead of showing it.
    const Case cases[] = {
        {"20 s away, last dismissal 25 s ago", 20, 25, true, 0, 0},
        {"20 s away, last dismissal 30 s ago", 20, 30, true, 1, 0},
        {"20 s away, last dismissal 30 s ago, none ready", 20, 30, false, 0, 1},
        {"14 s away", 14, 3600, true, 0, 0},
        {"15 s away, none dismissed yet", 15, std::nullopt, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshInstall();
        Launch();
        ads.CompleteInit();
        if (c.dismissedAgo) {
            ads.Events(AdFormat::AppOpen).OnAdHidden.Raise(Ids().appOpenAdUnitId, {});
            // Only the part of the wait before the trip is added here, as the time away supplies
            // the rest: 30 - 20 = 10 s now, then 20 s in the background. A row therefore needs
            // dismissedAgo to be no smaller than away.
            clock.Advance(seconds{*c.dismissedAgo - c.away});
        }
        // Start-up and the dismissal may already have loaded an ad, so the records are cleared
        // just before the trip.
        ads.shows.clear();
        ads.loads.clear();
        ads.ready[AdFormat::AppOpen] = c.ready;
        Background(seconds{c.away});
        EXPECT_EQ(ads.ShowsOf(AdFormat::AppOpen), c.shows);
        EXPECT_EQ(ads.LoadsOf(AdFormat::AppOpen), c.loads);
    }
}

TEST_F(AdsCoreTest, AnImpressionIsNamedAfterTheFormatThatPaidIt) {
    Launch();
    ads.CompleteInit();
    analytics.events.clear();
    // Whatever unit the service reports, the format whose impression it is names it.
    ads.Events(AdFormat::Mrec)
        .OnAdRevenuePaid.Raise(Ids().interstitialAdUnitId, {Ids().interstitialAdUnitId, "MREC", "TestNet", "", 0.1});
    ASSERT_EQ(analytics.events.size(), 1u);
    // Parameter 2 is ad_unit_name. A name looked up from the reported unit would be "Interstitial"
    // here.
    EXPECT_EQ(std::get<std::string>(analytics.events[0].parameters[2].value), "Mrec");
}

TEST_F(AdsCoreTest, AReturnNeedsATripIntoTheBackgroundFirst) {
    using std::chrono::seconds;
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        Launch();
        ads.CompleteInit();
        // With an ad ready and an hour passed, the missing trip into the background is the one
        // thing that can hold the ad back.
        ads.ready[AdFormat::AppOpen] = true;
        clock.Advance(seconds{3600});
        world->SendApplicationPause(false); // a window restored from maximised: no trip away
        EXPECT_EQ(ads.ShowsOf(AdFormat::AppOpen), 0);
        // The load record is not reset by Launch, so the second run's single load makes the total
        // 2.
        EXPECT_EQ(ads.LoadsOf(AdFormat::AppOpen), run == 1 ? 1 : 2) << "only the first frame's load";
    }
    Background(seconds{20});
    EXPECT_EQ(ads.ShowsOf(AdFormat::AppOpen), 1) << "20 s minimised";
    ads.Events(AdFormat::AppOpen).OnAdHidden.Raise(Ids().appOpenAdUnitId, {});
    // An ad is ready and the last dismissal is 60 s old, past the 30 s limit, so the resume below
    // is refused because the trip has already been used.
    ads.ready[AdFormat::AppOpen] = true;
    clock.Advance(seconds{60});
    world->SendApplicationPause(false); // a second resume of the same trip
    EXPECT_EQ(ads.ShowsOf(AdFormat::AppOpen), 1);
}

TEST_F(AdsCoreTest, AppOpenAtStartShowsFromTheSecondRunWithoutCapping) {
    for (int run = 1; run <= 2; ++run) {
        Launch();
        ads.CompleteInit();
        // A dismissal 0 s ago would block an ad on return from the background. The start-up ad has
        // to ignore it, and the run number alone decides between the two passes.
        ads.Events(AdFormat::AppOpen).OnAdHidden.Raise(Ids().appOpenAdUnitId, {}); // just dismissed one
        ads.shows.clear();
        ads.ready[AdFormat::AppOpen] = true;
        Ads().ShowAOA(true);
        EXPECT_EQ(ads.ShowsOf(AdFormat::AppOpen), run == 1 ? 0 : 1) << "run " << run;
    }
}

TEST_F(AdsCoreTest, RemovedAdsShowNoBannerMrecOrAppOpenButStillHide) {
    Launch();
    ads.CompleteInit();
    Ads().RemoveAds();
    // Cleared after RemoveAds, so whatever that call does to the views itself is not part of the
    // comparison.
    ads.views.clear();
    // An ad is ready, so finding no app-open show cannot be put down to a lack of one.
    ads.ready[AdFormat::AppOpen] = true;
    Ads().ShowBanner();
    Ads().ShowMRec();
    Ads().ShowAppOpen();
    Ads().ShowAOA(true);
    Ads().HideBanner();
    Ads().HideMRec();
    EXPECT_EQ(ads.views, (std::vector<std::string>{"hide BANNER", "hide MREC"}));
    EXPECT_EQ(ads.ShowsOf(AdFormat::AppOpen), 0);
}

TEST_F(AdsCoreTest, BannerFollowsTheObjectCarryingTheLoader) {
    Launch();
    engine::GameObject* holder = engine::GameObject::Create("BannerHolder");
    // The holder is active, so adding the loader shows the banner at once; switching the object
    // off and on gives the hide and the second show. Initialisation is not completed in this test,
    // so no set-up calls appear in the list.
    holder->AddComponent<mt::BannerAdsLoader>();
    holder->SetActive(false);
    holder->SetActive(true);
    EXPECT_EQ(ads.views, (std::vector<std::string>{"show BANNER", "hide BANNER", "show BANNER"}));
}

TEST_F(AdsCoreTest, ReconnectingInitialisesOnlyWhileOnlineAndNotYetInitialised) {
    Launch();
    platform::Network::SetInternetReachability(platform::NetworkReachability::NotReachable);
    Ads().TryInitAndRequestAd();
    // The single call is the one made by Launch; the attempt while offline adds none.
    EXPECT_EQ(ads.initCalls, 1);
    platform::Network::SetInternetReachability(platform::NetworkReachability::ReachableViaCarrierDataNetwork);
    Ads().TryInitAndRequestAd();
    // The first initialisation has not completed, so being online again is enough for another
    // call. Once CompleteInit has run, a further attempt changes nothing.
    EXPECT_EQ(ads.initCalls, 2);
    ads.CompleteInit();
    Ads().TryInitAndRequestAd();
    EXPECT_EQ(ads.initCalls, 2);
}

} // namespace
