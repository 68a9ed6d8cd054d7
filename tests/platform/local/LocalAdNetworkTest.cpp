// The local ad network: start-up, loads with latency and fill, the ads on screen and the order of their events.
#include "platform/local/LocalAdNetwork.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "platform/Network.h"
#include "platform/local/AdOverlay.h"
#include "platform/local/LocalFixture.h"

namespace {

using platform::AdFormat;

// The same identifier serves every format in these tests, so loaded ads are told apart by their
// format.
const std::string kUnit = "0123456789abcdef";

class LocalAdNetworkTest : public localtest::LocalFixture {
protected:
    // Fill and failure rates of exactly 1 and 0 make the outcome of a load certain, and the
    // whole-second delays let a test stop just before or just after an answer is due.
    LocalAdNetworkTest() {
        // Reachability is shared by the whole process and some tests switch it off, so each test
        // starts by switching it on.
        platform::Network::SetInternetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        config.initSeconds = 1.0;
        config.loadSeconds = 2.0;
        config.fillRate = 1.0;
        config.failureRate = 0.0;
        config.rewardedSeconds = 5.0;
    }

    // Records every event of a format as a line, in arrival order.
    void Record(platform::LocalAdNetwork& ads, AdFormat format) {
        // The handlers write into the fixture's lists through this. That works because each
        // network is local to a test body and is gone before the fixture is.
        auto& e = ads.Events(format);
        e.OnAdLoaded.Add([this](const std::string&, const platform::AdInfo&) { events.push_back("loaded"); });
        e.OnAdLoadFailed.Add(
            [this](const std::string&, const platform::AdError& err) { events.push_back("failed " + err.message); });
        e.OnAdDisplayed.Add([this](const std::string&, const platform::AdInfo&) { events.push_back("displayed"); });
        e.OnAdDisplayFailed.Add([this](const std::string&, const platform::AdError&, const platform::AdInfo&) {
            events.push_back("display failed");
        });
        e.OnAdHidden.Add([this](const std::string&, const platform::AdInfo&) { events.push_back("hidden"); });
        e.OnAdReceivedReward.Add([this](const std::string&, const platform::AdReward&, const platform::AdInfo&) {
            events.push_back("reward");
        });
        e.OnAdRevenuePaid.Add([this](const std::string&, const platform::AdInfo& info) {
            events.push_back("paid");
            // The whole record is kept as well as the line, so that a test can look at the revenue
            // and the names in it.
            paid.push_back(info);
        });
    }

    // An initialised network with one loaded ad of the format.
    std::unique_ptr<platform::LocalAdNetwork> Loaded(AdFormat format) {
        // The configuration is handed over here, so a test has to change config before it calls
        // Loaded.
        auto ads = std::make_unique<platform::LocalAdNetwork>(config);
        ads->InitializeSdk();
        // A tenth of a second more than the start-up delay of one second; the wait after LoadAd
        // does the same for the two-second load.
        Seconds(1.1);
        Record(*ads, format);
        ads->LoadAd(format, kUnit);
        Seconds(2.1);
        // Drops the "loaded" line, so the tests see only what happens from the show onwards.
        events.clear();
        return ads;
    }

    platform::AdNetworkConfig config;
    std::vector<std::string> events;
    std::vector<platform::AdInfo> paid;
};

TEST_F(LocalAdNetworkTest, InitialisesAfterItsDelayOnlyWhileOnline) {
    for (bool online : {true, false}) {
        platform::Network::SetInternetReachability(online
                                                       ? platform::NetworkReachability::ReachableViaCarrierDataNetwork
                                                       : platform::NetworkReachability::NotReachable);
        platform::LocalAdNetwork ads(config);
        int initialised = 0;
        ads.OnSdkInitialized.Add([&] { ++initialised; });
        ads.InitializeSdk();
        // 54 frames, still short of the one-second delay; the next wait brings the total to 1.1
        // seconds and past it.
        Seconds(0.9);
        EXPECT_EQ(initialised, 0);
        Seconds(0.2);
        // Without a connection the callback stays silent and the network remains uninitialised,
        // though the delay has passed.
        EXPECT_EQ(initialised, online ? 1 : 0);
        EXPECT_EQ(ads.IsInitialized(), online);
    }
}

TEST_F(LocalAdNetworkTest, LoadsAnswerAfterTheirLatencyByFillAndFailureRates) {
    struct Case {
        double fill, failure;
        bool online;
        const char* event;
    };
    // With a failure rate of 1 the load fails even at full fill, and the two kinds of failure
    // carry different messages.
    for (const Case& c :
         {Case{1.0, 0.0, true, "loaded"}, Case{0.0, 0.0, true, "failed No fill"},
          Case{1.0, 1.0, true, "failed Network error"}, Case{1.0, 0.0, false, "failed No network connection"}}) {
        config.fillRate = c.fill;
        config.failureRate = c.failure;
        // Start-up needs a connection, so each case begins online, whatever the one before it left
        // behind.
        platform::Network::SetInternetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        platform::LocalAdNetwork ads(config);
        ads.InitializeSdk();
        Seconds(1.1);
        Record(ads, AdFormat::Interstitial);
        ads.LoadAd(AdFormat::Interstitial, kUnit);
        // The connection goes after the load was asked for, and the load still fails, so what
        // counts is the state during the wait and not at the request.
        if (!c.online) platform::Network::SetInternetReachability(platform::NetworkReachability::NotReachable);
        // 1.9 of the 2 seconds: no answer may come yet. The next wait passes the mark.
        Seconds(1.9);
        EXPECT_TRUE(events.empty());
        Seconds(0.2);
        EXPECT_EQ(events, std::vector<std::string>{c.event});
        // Turning one side into a std::string makes this compare the text; two plain character
        // pointers would be compared by address.
        EXPECT_EQ(ads.IsAdReady(AdFormat::Interstitial, kUnit), c.event == std::string("loaded"));
        events.clear();
    }
}

TEST_F(LocalAdNetworkTest, LoadingBeforeInitialisationFailsAtTheNextFrame) {
    platform::LocalAdNetwork ads(config);
    Record(ads, AdFormat::Rewarded);
    // InitializeSdk is not called in this test. The failure arrives with the next frame and not
    // from inside LoadAd, so a caller is not interrupted in the middle of its own call.
    ads.LoadAd(AdFormat::Rewarded, kUnit);
    EXPECT_TRUE(events.empty());
    Frames(1);
    EXPECT_EQ(events, std::vector<std::string>{"failed SDK not initialised"});
}

TEST_F(LocalAdNetworkTest, LoadsAskedForDuringInitialisationAreAnsweredAfterIt) {
    platform::LocalAdNetwork ads(config);
    Record(ads, AdFormat::AppOpen);
    ads.InitializeSdk();
    ads.LoadAd(AdFormat::AppOpen, kUnit);
    Seconds(2.9); // a second to initialise, two to load
    EXPECT_TRUE(events.empty());
    // 3.1 seconds in total, just past the one for start-up and the two for the load, which shows
    // that the load's time begins after start-up.
    Seconds(0.2);
    EXPECT_EQ(events, std::vector<std::string>{"loaded"});
}

TEST_F(LocalAdNetworkTest, AnAdOnScreenMakesEveryFormatNotReadyUntilClosed) {
    auto ads = Loaded(AdFormat::Interstitial);
    // Only the interstitial's events are recorded, so this second load leaves no line in the list.
    ads->LoadAd(AdFormat::AppOpen, kUnit);
    Seconds(2.1);
    ASSERT_TRUE(ads->IsAdReady(AdFormat::AppOpen, kUnit));
    ads->ShowAd(AdFormat::Interstitial, kUnit, "", "");
    ASSERT_NE(ads->Showing(), nullptr);
    // The app-open ad is still loaded but is held back while another ad covers the screen; it is
    // ready again below as soon as that one is closed.
    EXPECT_FALSE(ads->IsAdReady(AdFormat::AppOpen, kUnit));
    EXPECT_TRUE(events.empty()) << "events arrive at a later frame";
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"displayed", "paid"}));
    // Closes the ad through its button. Readiness changes at once, while the "hidden" event waits
    // for the next frame.
    EXPECT_TRUE(engine::Button::Press(platform::AdOverlay::kCloseButton));
    EXPECT_TRUE(ads->IsAdReady(AdFormat::AppOpen, kUnit));
    EXPECT_FALSE(ads->IsAdReady(AdFormat::Interstitial, kUnit)) << "a shown ad is used up";
    Frames(1);
    EXPECT_EQ(events.back(), "hidden");
    EXPECT_EQ(ads->Showing(), nullptr);
}

TEST_F(LocalAdNetworkTest, ShowingWithNothingReadyFailsToDisplay) {
    auto ads = Loaded(AdFormat::Interstitial);
    // Takes the one loaded ad and leaves it on screen, so the second show has nothing it can
    // display.
    ads->ShowAd(AdFormat::Interstitial, kUnit, "", "");
    Frames(1);
    events.clear();
    ads->ShowAd(AdFormat::Interstitial, kUnit, "", "");
    Frames(1);
    EXPECT_EQ(events, std::vector<std::string>{"display failed"});
}

TEST_F(LocalAdNetworkTest, RewardedGrantsOnlyWhenWatchedToTheEndAndBeforeHidden) {
    struct Case {
        const char* name;
        double watch;
        std::vector<std::string> after;
    };
    // A rewarded ad lasts 5 seconds here: closing at 4.5 comes too early for the reward, while 5.1
    // is past the end.
    for (const Case& c : {Case{"closed early", 4.5, {"displayed", "paid", "hidden"}},
                          Case{"watched", 5.1, {"displayed", "paid", "reward", "hidden"}}}) {
        SCOPED_TRACE(c.name);
        auto ads = Loaded(AdFormat::Rewarded);
        ads->ShowAd(AdFormat::Rewarded, kUnit, "", "");
        // These frames already deliver "displayed" and "paid", so the list holds the whole course
        // of the ad by the end.
        Seconds(c.watch);
        // The ad does not leave the screen by itself when its time is up; Showing() still has it
        // after 5.1 seconds.
        ads->Showing()->Close();
        Frames(1);
        EXPECT_EQ(events, c.after);
    }
}

TEST_F(LocalAdNetworkTest, WatchToEndThenCloseInOneFrameStillSendsTheRewardFirst) {
    auto ads = Loaded(AdFormat::Rewarded);
    ads->ShowAd(AdFormat::Rewarded, kUnit, "", "");
    // No frame runs between showing, watching and closing, so all four events are waiting together
    // and a single frame has to deliver them in the right order.
    ads->Showing()->WatchToEnd();
    ads->Showing()->Close();
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"displayed", "paid", "reward", "hidden"}));
}

TEST_F(LocalAdNetworkTest, PaidImpressionsCarryTheFormatNetworkAndConfiguredRevenue) {
    // The revenue table is indexed by the format's number. It is set before Loaded because the
    // network gets its configuration when it is made.
    config.revenue[static_cast<std::size_t>(AdFormat::AppOpen)] = 0.5;
    config.networkName = "TestNet";
    auto ads = Loaded(AdFormat::AppOpen);
    ads->ShowAd(AdFormat::AppOpen, kUnit, "", "");
    Frames(1);
    // Stops the test here if the count is wrong, since the lines below read the first element.
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].adFormat, "APPOPEN");
    EXPECT_EQ(paid[0].networkName, "TestNet");
    EXPECT_DOUBLE_EQ(paid[0].revenue, 0.5);
}

TEST_F(LocalAdNetworkTest, BannerShowsInPlaceOnceLoadedAndPaysOncePerLoad) {
    platform::LocalAdNetwork ads(config);
    ads.InitializeSdk();
    Seconds(1.1);
    Record(ads, AdFormat::Banner);
    // Creating the view is enough to start its load; there is no LoadAd call in this test.
    ads.CreateAdView(AdFormat::Banner, kUnit, platform::AdViewPosition::BottomCenter);
    ads.ShowAdView(AdFormat::Banner, kUnit);
    EXPECT_FALSE(ads.IsViewVisible(kUnit)) << "nothing to show before the load";
    // The view appears without a second call to show it: the earlier request is remembered until
    // the load is done.
    Seconds(2.1);
    EXPECT_TRUE(ads.IsViewVisible(kUnit));
    ads.HideAdView(AdFormat::Banner, kUnit);
    EXPECT_FALSE(ads.IsViewVisible(kUnit));
    // Showing the loaded view again must not count as another impression, so a single "paid" is
    // expected.
    ads.ShowAdView(AdFormat::Banner, kUnit);
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "paid"}));
}

TEST_F(LocalAdNetworkTest, APlacedViewKeepsItsShapeCentredInItsRectangleThroughARecreation) {
    platform::LocalAdNetwork ads(config);
    ads.InitializeSdk();
    Seconds(1.1);
    ads.CreateAdView(AdFormat::Mrec, kUnit, platform::AdViewPosition::Centered);
    // At 6:5 the height of 250 sets the limit: the width becomes 250 * 6 / 5 = 300. The centre is
    // that of the rectangle, 100 + 400 / 2 = 300 across and 200 + 250 / 2 = 325 along the other
    // axis.
    ads.SetAdViewPlace(AdFormat::Mrec, kUnit, {100.0f, 200.0f}, {400.0f, 250.0f}); // wider than 6:5
    ads.ShowAdView(AdFormat::Mrec, kUnit);
    Seconds(2.1);
    // Looks the face up afresh at each call, because the view is made again further down and a
    // pointer kept from before would not follow it.
    auto faceRect = [&] {
        engine::GameObject* face = nullptr;
        for (engine::Transform* child : ads.ViewObject(kUnit)->GetTransform().Children())
            if (child->GetGameObject().Name() == "AdViewFace") face = &child->GetGameObject();
        return engine::UISystem::Current().ScreenRectOf(*face).value();
    };
    const engine::UIRect placed = faceRect();
    EXPECT_NEAR(placed.size.x, 300.0f, 0.5f);
    EXPECT_NEAR(placed.size.y, 250.0f, 0.5f);
    EXPECT_NEAR(placed.Center().x, 300.0f, 0.5f);
    EXPECT_NEAR(placed.Center().y, 325.0f, 0.5f);
    // Neither the place nor the wish to be shown is given again; both have to carry over from the
    // first view.
    ads.CreateAdView(AdFormat::Mrec, kUnit, platform::AdViewPosition::Centered);
    Seconds(2.1);
    EXPECT_NEAR(faceRect().Center().x, 300.0f, 0.5f) << "a view made again keeps its place";
}

TEST_F(LocalAdNetworkTest, NoFillLeavesEveryLoadUnfilledWhateverTheFileSays) {
    Write("ad-network.json", R"({"fillRate": 1, "failureRate": 0})");
    // Shows first that the file is read and asks for full fill, so the failure below can only come
    // from the second argument of Load.
    EXPECT_DOUBLE_EQ(platform::AdNetworkConfig::Load(dir / "ad-network.json").fillRate, 1.0);
    platform::LocalAdNetwork ads(platform::AdNetworkConfig::Load(dir / "ad-network.json", true));
    ads.InitializeSdk();
    Seconds(1.1);
    Record(ads, AdFormat::Interstitial);
    ads.LoadAd(AdFormat::Interstitial, kUnit);
    Seconds(2.1);
    EXPECT_EQ(events, std::vector<std::string>{"failed No fill"});
    EXPECT_FALSE(ads.IsAdReady(AdFormat::Interstitial, kUnit));
}

} // namespace
