// Reachability from route tables, the network settings program, the toast and the review sheet.
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "platform/Network.h"
#include "platform/local/EventLog.h"
#include "platform/local/LocalOsBridge.h"
#include "platform/local/LocalReachability.h"
#include "platform/local/LocalStoreReview.h"

#include "platform/local/LocalFixture.h"

namespace {

// Runs the platform classes against files in the fixture's directory and reads the results back
// from the log, the scene and the event file. Route tables are written first and then judged by a
// new reachability object, whose verdict must also show up in the static Network state. Toast and
// review answers depend on time, so the tests step frames or seconds between a call and its check.
// Because the Network state is static and shared by the tests, the review tests set the
// reachability they need before asking for a flow.
class LocalOsAndReviewTest : public localtest::LocalFixture {};

const char* const kRouteHeader =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

TEST_F(LocalOsAndReviewTest, OnlineOnlyWithADefaultRouteThatIsUpAndNotOffline) {
    struct Case {
        const char* name;
        std::string ipv4;
        std::string ipv6;
        bool offline;
        bool online;
    };
    // An IPv6 row has no header and is split by spaces: destination and prefix length, source and
    // prefix length, next hop, metric, reference count, use, flags, interface. Zero destination
    // with prefix 00 makes it the default route, and flags 00000001 mark it as up.
    const std::string v6Default = std::string(32, '0') + " 00 " + std::string(32, '0') + " 00 " + std::string(32, '0') +
                                  " 00000400 00000001 00000000 00000001 wlan0\n";
    for (const Case& c :
         {Case{"default route",
               std::string(kRouteHeader) + "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n", "", false,
               true},
          Case{"only a local net",
               std::string(kRouteHeader) + "eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n", "", false,
               false},
          Case{"default route down",
               std::string(kRouteHeader) + "eth0\t00000000\t0102A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n", "", false,
               false},
          Case{"ipv6 default", kRouteHeader, v6Default, false, true},
          Case{"offline switch",
               std::string(kRouteHeader) + "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n", "", true,
               false},
          Case{"garbled flags", std::string(kRouteHeader) + "eth0\t00000000\t0102A8C0\tzz\t0\n", "", false, false}}) {
        SCOPED_TRACE(c.name);
        Write("route", c.ipv4);
        Write("ipv6_route", c.ipv6);
        platform::LocalReachability reachability(c.offline, dir / "route", dir / "ipv6_route");
        EXPECT_EQ(reachability.Online(), c.online);
        // The static state must already agree with the object, with no frame run in between.
        EXPECT_EQ(platform::Network::IsReachable(), c.online);
        reachability.Toggle();
        // Toggling turns the current answer round whatever the tables say, so the offline case
        // becomes reachable here.
        EXPECT_EQ(platform::Network::IsReachable(), !c.online);
    }
}

TEST_F(LocalOsAndReviewTest, NetworkSettingsStartTheFirstInstalledProgramOrSayThereIsNone) {
    platform::LocalOsBridge none({{"/nonexistent/settings-program"}});
    EXPECT_NO_THROW(none.OpenWifiSettings());
    EXPECT_NE(Logged().find("No network settings program"), std::string::npos);
    // Candidates are tried in order, each a program followed by its arguments. The missing first
    // one is passed over, and the log names the chosen program without its argument.
    platform::LocalOsBridge present({{"/nonexistent/settings-program"}, {"/bin/true", "wifi"}});
    EXPECT_NO_THROW(present.OpenWifiSettings());
    EXPECT_NE(Logged().find("Opening the network settings (/bin/true)"), std::string::npos);
}

TEST_F(LocalOsAndReviewTest, ToastShowsItsMessageForTwoSeconds) {
    platform::LocalOsBridge os({});
    os.ShowToast("Saved");
    EXPECT_NE(engine::GameObject::Find(platform::LocalOsBridge::kToastObject), nullptr);
    Seconds(1.9);
    EXPECT_NE(engine::GameObject::Find(platform::LocalOsBridge::kToastObject), nullptr);
    // 1.9 + 0.2 = 2.1 seconds, just past the two-second life of the toast.
    Seconds(0.2);
    EXPECT_EQ(engine::GameObject::Find(platform::LocalOsBridge::kToastObject), nullptr);
}

TEST_F(LocalOsAndReviewTest, ReviewFlowShowsTheSheetOnceAndCompletesWhenItCloses) {
    platform::Network::SetInternetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    platform::EventLog log(dir / "events.jsonl");
    platform::LocalStoreReview review(log);
    std::optional<platform::ReviewFlow> flow;
    review.RequestReviewFlow([&](std::optional<platform::ReviewFlow> f) { flow = f; });
    Frames(1);
    ASSERT_TRUE(flow.has_value());
    std::vector<bool> launches;
    review.LaunchReviewFlow(*flow, [&](bool ok) { launches.push_back(ok); });
    EXPECT_TRUE(review.SheetShown());
    // The flow was used up by the first launch, so this one is answered with false at the next
    // frame while the first stays pending until the sheet is submitted. That is why false comes
    // before true in the list.
    review.LaunchReviewFlow(*flow, [&](bool ok) { launches.push_back(ok); });
    Frames(1);
    EXPECT_EQ(launches, std::vector<bool>{false}) << "a flow is good for one launch";
    EXPECT_TRUE(engine::Button::Press(platform::LocalStoreReview::kSubmitButton));
    Frames(2);
    EXPECT_EQ(launches, (std::vector<bool>{false, true}));
    EXPECT_FALSE(review.SheetShown());
    EXPECT_NE(Read("events.jsonl").find("review_submitted"), std::string::npos);
}

TEST_F(LocalOsAndReviewTest, NoReviewFlowWhileOffline) {
    platform::Network::SetInternetReachability(platform::NetworkReachability::NotReachable);
    platform::EventLog log(dir / "events.jsonl");
    platform::LocalStoreReview review(log);
    // Tells a refusal from silence: the callback must still run, with an empty optional.
    bool answered = false;
    review.RequestReviewFlow([&](std::optional<platform::ReviewFlow> f) {
        answered = true;
        EXPECT_FALSE(f.has_value());
    });
    Frames(1);
    EXPECT_TRUE(answered);
    platform::Network::SetInternetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
}

} // namespace
