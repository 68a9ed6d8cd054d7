// The start-up screens: the welcome screen's flags, services and timed hand-over, and the plain loading screen.
#include "ads/AdsManager.h"
#include "catalogue/KeyES3Manager.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/storage/PrefsStore.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Image.h"
#include "game/services/FakeServices.h"
#include "platform/Network.h"
#include "scenes/StartupScene.h"
#include "screens/LoadingController.h"
#include "screens/PopupWellCome.h"
#include "services/ServicesTemplate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace mttest {
namespace {

using platform::AdFormat;

// Runs a start-up scene in a real engine world against temporary stores and a fake ad mediation.
// Start() builds the given scene as scene 0 and registers a game scene that only records the
// clock, so the hand-over shows up as a time in gameSceneAt. StepTo() then advances in fixed
// frames, and the tests look just before and just after the expected wait. The stores and the
// mediation are installed as process-wide current objects, so setup must come before Start() and
// teardown has to detach them again.
class StartupTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    StartupTest() {
        // The process id keeps test processes running side by side out of each other's files;
        // whatever an earlier process with the same id left behind is removed first.
        dir = std::filesystem::temp_directory_path() / ("mt-startup-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        save = std::make_unique<engine::SaveStore>(dir / "save.json");
        prefs = std::make_unique<engine::PrefsStore>(dir / "prefs.json");
        engine::SaveStore::SetCurrent(save.get());
        engine::PrefsStore::SetCurrent(prefs.get());
        platform::Network::SetInternetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        platform::AdMediation::SetCurrent(&ads);
        // The app-open ad is ready in each case, so a count of 0 shows comes from the start-up
        // logic and not from a lack of ads.
        ads.ready[AdFormat::AppOpen] = true;
        // Clears resources kept from an earlier test before the services template is registered
        // for this one.
        engine::Resources::Clear();
        mt::ServicesTemplate::Register();
    }
    ~StartupTest() override {
        // The world goes first, while the mediation and the stores are still installed, so its
        // objects can still reach them as they are destroyed. Leaving it to member destruction
        // would run after the pointers below are cleared.
        world.reset();
        platform::AdMediation::SetCurrent(nullptr);
        engine::SaveStore::SetCurrent(nullptr);
        engine::PrefsStore::SetCurrent(nullptr);
        std::filesystem::remove_all(dir);
    }

    // A world whose scene 0 is built by `startScene` and whose game scene only notes when it came.
    void Start(std::function<void()> startScene) {
        world = std::make_unique<engine::World>();
        world->RegisterScene(0, "Start", std::move(startScene));
        // Stays empty until scene 1 is built, which makes the optional both the "has it loaded"
        // flag and the load time.
        world->RegisterScene(1, "Game", [this] { gameSceneAt = world->GetClock().Now(); });
        world->LoadScene(0);
    }
    // Takes an absolute clock time, not a duration, and does nothing if that time has passed.
    // Steps are whole frames, so it can end up to one frame late.
    void StepTo(double seconds) {
        while (world->GetClock().Now() < seconds)
            world->Step(kFrame);
    }
    // Counts live service sets by their AdsManager components.
    static int ServiceCopies() {
        int copies = 0;
        for (engine::GameObject* root : engine::World::Current().Roots()) {
            // The registered template carries the same component and would otherwise be counted as
            // a running copy.
            if (root->IsTemplate()) continue;
            std::vector<mt::AdsManager*> found;
            root->GetComponentsInChildren(found, true);
            copies += static_cast<int>(found.size());
        }
        return copies;
    }

    std::filesystem::path dir;
    std::unique_ptr<engine::SaveStore> save;
    std::unique_ptr<engine::PrefsStore> prefs;
    FakeAdMediation ads;
    std::unique_ptr<engine::World> world;
    std::optional<double> gameSceneAt;
};

struct FlagCase {
    const char* name;
    // Empty means that the key is missing, as on a fresh install, which is different from a stored
    // false.
    std::optional<bool> stored; // before the first start
    bool expected;
};

class WelcomeFlags : public StartupTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(WelcomeFlags, WakingCreatesTheRatingAndTutorialFlagsAndKeepsStoredOnes) {
    if (GetParam().stored)
        for (const char* key : {mt::KeyES3Manager::KeyRating, mt::KeyES3Manager::KeyTut})
            save->Save(key, *GetParam().stored);
    // No frame is stepped afterwards, so the flags must already exist when Start() returns.
    Start([] { mt::StartupScene::Build(); });
    for (const char* key : {mt::KeyES3Manager::KeyRating, mt::KeyES3Manager::KeyTut}) {
        ASSERT_TRUE(save->KeyExists(key)) << key;
        EXPECT_EQ(save->Load<bool>(key), GetParam().expected) << key;
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, WelcomeFlags,
                         ::testing::Values(FlagCase{"Empty", std::nullopt, false}, FlagCase{"Finished", true, true},
                                           FlagCase{"Unfinished", false, false}),
                         [](const auto& tested) { return std::string(tested.param.name); });

struct HandOverCase {
    const char* name;
    // The start under test adds one itself, so a value of 4 ends as 5.
    int runsBefore;     // "CountOpenGame" before this start
    double loadSeconds; // when the game scene may come, at the earliest
    int appOpenShows;
};

class WelcomeHandOver : public StartupTest, public ::testing::WithParamInterface<HandOverCase> {};

// The welcome screen always waits its 6 s; it asks for the app-open ad at the end, which only a
// later start shows.
TEST_P(WelcomeHandOver, TheGameSceneComesAfterTheWaitWithTheServicesMadeOnce) {
    prefs->SetInt("CountOpenGame", GetParam().runsBefore);
    Start([] { mt::StartupScene::Build(); });
    StepTo(0.1);
    EXPECT_EQ(ServiceCopies(), 1) << "made from the template on the second frame";
    // Looks 0.1 s before the end of the wait, then 0.2 s after it, which leaves a few frames for
    // the ad request and the scene load.
    StepTo(mt::PopupWellCome::kWaitSeconds - 0.1);
    EXPECT_FALSE(gameSceneAt) << "still waiting";
    EXPECT_EQ(ads.ShowsOf(AdFormat::AppOpen), 0);
    StepTo(mt::PopupWellCome::kWaitSeconds + 0.2);
    ASSERT_TRUE(gameSceneAt);
    EXPECT_GE(*gameSceneAt, GetParam().loadSeconds);
    EXPECT_EQ(ads.ShowsOf(AdFormat::AppOpen), GetParam().appOpenShows);
    EXPECT_EQ(ServiceCopies(), 1) << "the services outlive the start-up scene";
    // The shared instance must still be alive after the scene change that destroyed the welcome
    // screen.
    EXPECT_TRUE(mt::AdsManager::Instance);
    EXPECT_EQ(prefs->GetInt("CountOpenGame", 0), GetParam().runsBefore + 1);
}

INSTANTIATE_TEST_SUITE_P(Runs, WelcomeHandOver,
                         ::testing::Values(HandOverCase{"FirstStart", 0, mt::PopupWellCome::kWaitSeconds, 0},
                                           HandOverCase{"LaterStart", 4, mt::PopupWellCome::kWaitSeconds, 1}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(StartupTest, PlayClosesTheWelcomeScreenAndEndsItsWait) {
    Start([] { mt::StartupScene::Build(); });
    StepTo(1.0);
    auto* welcome = world->FindObjectOfType<mt::PopupWellCome>();
    ASSERT_NE(welcome, nullptr);
    welcome->OnClickButtonPlay();
    // Steps to a full second beyond the normal wait. If the routine were still running, the game
    // scene would have loaded by then.
    StepTo(mt::PopupWellCome::kWaitSeconds + 1.0);
    // The pointer is still usable because no scene change took place; Play only deactivated the
    // object.
    EXPECT_FALSE(welcome->GetGameObject().ActiveSelf());
    EXPECT_FALSE(gameSceneAt) << "the routine ended with its screen";
}

class LoadingScreen : public StartupTest, public ::testing::WithParamInterface<HandOverCase> {};

// The loading screen waits 1 s, or 6 s with the app-open ad asked for when one may be shown.
TEST_P(LoadingScreen, FillsItsBarThenLoadsTheGameScene) {
    prefs->SetInt("CountOpenGame", GetParam().runsBefore);
    // Declared outside the scene builder, which fills it in, so the test can read the bar while
    // the screen is up.
    engine::Handle<engine::Image> bar;
    Start([&bar] {
        // No welcome screen runs here to create the services, so the scene makes them itself and
        // marks them to survive the load of the game scene.
        engine::GameObject::DontDestroyOnLoad(engine::GameObject::Instantiate(*engine::Resources::Load("Services")));
        engine::GameObject* screen = engine::GameObject::Create("LoadingController");
        bar = engine::GameObject::Create("_imgFillLoading", &screen->GetTransform())->AddComponent<engine::Image>();
        screen->AddComponent<mt::LoadingController>()->_imgFillLoading = bar;
    });
    StepTo(GetParam().loadSeconds - 0.1);
    EXPECT_FALSE(gameSceneAt);
    // The bar is read before the hand-over, because loading the game scene destroys the loading
    // screen with its image.
    ASSERT_TRUE(bar);
    EXPECT_GT(bar->FillAmount(), 0.5f) << "most of the way along";
    StepTo(GetParam().loadSeconds + 0.2);
    ASSERT_TRUE(gameSceneAt);
    EXPECT_GE(*gameSceneAt, GetParam().loadSeconds);
    EXPECT_EQ(ads.ShowsOf(AdFormat::AppOpen), GetParam().appOpenShows);
    EXPECT_EQ(world->GetClock().TargetFrameRate(), mt::LoadingController::kFrameRate);
    EXPECT_EQ(world->GetClock().VSyncCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Runs, LoadingScreen,
                         ::testing::Values(HandOverCase{"FirstStart", 0, mt::LoadingController::kShortWaitSeconds, 0},
                                           HandOverCase{"LaterStart", 1, mt::LoadingController::kLongWaitSeconds, 1}),
                         [](const auto& tested) { return std::string(tested.param.name); });

} // namespace
} // namespace mttest
