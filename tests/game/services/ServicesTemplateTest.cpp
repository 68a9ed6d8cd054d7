// The "Services" template on the local services: a whole start-up runs and leaves its traces on disk.
#include "services/ServicesTemplate.h"
#include "ads/AdsManager.h"
#include "engine/resources/Resources.h"
#include "game/services/ServicesFixture.h"
#include "platform/local/LocalAdNetwork.h"
#include "platform/local/LocalNotifications.h"
#include "platform/local/LocalServices.h"
#include "services/RemoteConfigControl.h"

#include <fstream>

namespace {

// Launches the whole game and judges start-up in two ways: by the live service objects and by the
// text left in the fixture's directory. The first test puts the local services in place before
// Launch and reads their files back only after Shutdown. The second installs nothing and checks
// that the managers outlive a scene load. Read returns a file whole, so the checks are plain
// substring searches.
class ServicesTemplateTest : public mttest::ServicesFixture {
protected:
    std::string Read(const char* name) const {
        std::ifstream in(dir / name);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
};

TEST_F(ServicesTemplateTest, StartUpOnTheLocalServicesInitialisesFetchesSchedulesAndRecords) {
    // Both settings files must exist before Install and Launch. Each stream is a temporary, so its
    // file is flushed and closed at the end of the statement.
    std::ofstream(dir / "remote-config.json") << R"({"ads_inters_loop": 40})";
    std::ofstream(dir / "ad-network.json")
        << R"({"initSeconds": 0.5, "loadSeconds": 0.5, "fillRate": 1, "failureRate": 0})";
    {
        auto services = platform::LocalServices::Install(dir, {});
        Launch();
        Seconds(3.0);
        // The 40 comes from remote-config.json above, so this waits until the fetched value has
        // reached the game's own settings.
        ASSERT_TRUE(StepUntil([&] { return Remote().inter_ad_loop_time == 40; }));
        EXPECT_EQ(Ads().CountOpenGame(), 1);
        EXPECT_TRUE(services->Ads().IsInitialized());
        EXPECT_TRUE(Ads().AdsRewardedRedy());
        const std::size_t scheduled = services->Notifications().Scheduled().size();
        EXPECT_TRUE(scheduled >= 76 && scheduled <= 80) << scheduled;
        Shutdown();
    }
    // Read after the block, once the game has shut down and the services object is gone.
    const std::string events = Read("events.jsonl");
    for (const char* expected : {"\"activate_app\"", "\"name\":\"start\"", "\"service\":\"attribution\""})
        EXPECT_NE(events.find(expected), std::string::npos) << expected;
    EXPECT_NE(Read("notifications.json").find("deliveryTime"), std::string::npos);
}

TEST_F(ServicesTemplateTest, TheCopySurvivesASceneLoad) {
    Launch();
    // The scene's builder is empty, so a manager found after the load cannot have been made by it.
    world->RegisterScene(1, "GamePlay", [] {});
    world->LoadScene(1);
    Frames(1);
    EXPECT_NE(mt::AdsManager::Instance.Get(), nullptr);
    EXPECT_NE(mt::RemoteConfigControl::Instance.Get(), nullptr);
}

} // namespace
