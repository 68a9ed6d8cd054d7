// The no-connection panel: shown while offline when the remote switch asks for it, hidden when back online.
#include "game/screens/PopupFixture.h"

#include "core/GamePlayController.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "platform/Network.h"
#include "platform/OsBridge.h"
#include "screens/PanelNoInternet.h"
#include "services/RemoteConfigControl.h"

#include <stdexcept>

namespace mttest {
namespace {

using platform::NetworkReachability;

// Stands in for the system bridge, counts how often the Wi-Fi settings are asked for and can fail
// on demand. The count goes up before the throw, so failed attempts are included.
class CountingOsBridge : public platform::OsBridge {
public:
    void OpenWifiSettings() override {
        ++opens;
        if (failing) throw std::runtime_error("no activity handles the Wi-Fi settings");
    }
    void ShowToast(const std::string&) override {}
    int opens = 0;
    bool failing = false;
};

// Switches the shared network state and runs a frame so the panel can react to it. Tests then read
// the panel, the pause flag and the number of ad loads.
class NoConnectionPanelTest : public PopupFixture {
protected:
    NoConnectionPanelTest() {
        panel = mt::PanelNoInternet::Build(Canvas());
        panel->_gamePlayController = play;
        platform::OsBridge::SetCurrent(&os);
        // The panel gets its play controller and the bridge before this first frame, which runs
        // before any test goes offline.
        Frames(1);
    }
    // Reachability is static and outlives the test, so a run that ended offline would leak into
    // the next one.
    ~NoConnectionPanelTest() override {
        platform::Network::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    void GoOffline() {
        platform::Network::SetInternetReachability(NetworkReachability::NotReachable);
        Frames(1);
    }
    // Needs both the flag and the visible content. Its negation holds when just one of them is
    // off, which is why the return test also checks the content by itself.
    bool Showing() const { return panel->isShow && panel->_content->ActiveSelf(); }
    int AdLoads() const { return static_cast<int>(ads.loads.size()); }

    mt::PanelNoInternet* panel = nullptr;
    // Hides the inherited member of the same name, so os in these tests means the counting bridge.
    CountingOsBridge os;
};

class NoConnectionBackOnline : public NoConnectionPanelTest,
                               public ::testing::WithParamInterface<NetworkReachability> {};

TEST_P(NoConnectionBackOnline, ShowsAndPausesOfflineThenHidesResumesAndAsksForAdsOnReturn) {
    GoOffline();
    EXPECT_TRUE(Showing());
    EXPECT_TRUE(play->isPause);
    // Taken while already offline, so the later rise can only come from the return.
    const int loads = AdLoads();

    platform::Network::SetInternetReachability(GetParam());
    Frames(1);
    EXPECT_FALSE(Showing());
    EXPECT_FALSE(panel->_content->ActiveSelf());
    EXPECT_FALSE(play->isPause);
    EXPECT_GT(AdLoads(), loads) << "ads that failed offline are asked for again";
}

INSTANTIATE_TEST_SUITE_P(Networks, NoConnectionBackOnline,
                         ::testing::Values(NetworkReachability::ReachableViaLocalAreaNetwork,
                                           NetworkReachability::ReachableViaCarrierDataNetwork),
                         [](const auto& tested) {
                             return tested.param == NetworkReachability::ReachableViaLocalAreaNetwork ? "WiFi"
                                                                                                      : "Carrier";
                         });

TEST_F(NoConnectionPanelTest, RemoteSwitchOffLetsPlayGoOnOffline) {
    // Set before the connection drops, so the panel never has a frame offline with the switch on.
    Remote().offline_play_on_off = false;
    GoOffline();
    Frames(2);
    EXPECT_FALSE(Showing());
    EXPECT_FALSE(play->isPause);
}

TEST_F(NoConnectionPanelTest, OkOpensTheWifiSettingsAndAFailureIsLoggedWhileThePanelStays) {
    GoOffline();
    ASSERT_TRUE(engine::Button::Press("btnOk"));
    EXPECT_EQ(os.opens, 1);
    os.failing = true;
    ASSERT_TRUE(engine::Button::Press("btnOk"));
    // Two presses but one log line: the first succeeded, and only the second threw. The exception
    // must not escape the button press.
    EXPECT_EQ(LogCount("opening the Wi-Fi settings failed"), 1);
    Frames(1);
    EXPECT_TRUE(Showing()) << "still offline";
}

} // namespace
} // namespace mttest
