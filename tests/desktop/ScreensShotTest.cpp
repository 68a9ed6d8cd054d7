// The real game drawn in an offscreen window from welcome to reward: every screen shows something, and each its own.
#include "DesktopFixture.h"

#include "catalogue/PopupChooseModelController.h"
#include "catalogue/PrefabItemModel.h"
#include "core/GamePlayController.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PrefsStore.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Button.h"
#include "game/services/FakeServices.h"
#include "platform/Network.h"
#include "scenes/GameScene.h"
#include "scenes/GameScenes.h"
#include "screens/PanelRating.h"
#include "screens/PopupRVGold.h"
#include "screens/PopupWellCome.h"
#include "view/PopupUIGamePlay.h"

#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <set>

namespace {

using desktop_test::Png;
using desktop_test::ReadPng;
using mttest::FakeAdMediation;
using platform::AdFormat;

// Plays the game through eight screens in a single session, saves a picture of each, and then
// compares the pictures pair by pair. The tour is a list of steps, each with an action that leads
// from the previous screen to its own and a check that it arrived. The order of the list therefore
// matters: a step relies on the state the one before it left. Game time moves by calling Frame
// with this fixed step. The fixture installs its stores and fake ads as the current ones and takes
// them back on teardown.
constexpr double kFrame = 1.0 / 60.0;

// One screen of the tour: how the game gets there from the screen before, and whether it is there.
struct Screen {
    // Serves as the trace label of a failure and as the picture's file name.
    const char* name;
    // Returns nothing, so an ASSERT that fails in here leaves only this function. The loop has to
    // look for the failure itself.
    std::function<void()> reach;
    std::function<bool()> shown;
};

class ScreensShotTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir = std::filesystem::temp_directory_path() / ("mt-screens-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        save = std::make_unique<engine::SaveStore>(dir / "save.json");
        prefs = std::make_unique<engine::PrefsStore>(dir / "prefs.json");
        engine::SaveStore::SetCurrent(save.get());
        engine::PrefsStore::SetCurrent(prefs.get());
        save->Save("KeyTut", true); // past the tutorial, so the automatic mode is on offer
        platform::AdMediation::SetCurrent(&ads);
        platform::Network::SetInternetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        engine::Resources::Clear();
        world = std::make_unique<engine::World>();
        mt::RegisterGameScenes(*world);
        platform::DesktopOptions options;
        options.width = 360;
        options.height = 640;
        session = std::make_unique<platform::DesktopSession>(*world, options);
        world->LoadScene(0); // as the app does: once the renderer is up
    }
    // The world is paused, quit and destroyed while the stores are still current, so whatever it
    // saves on the way out still finds them. The session goes before the world because it was
    // built on a reference to it.
    void TearDown() override {
        world->SendApplicationFocus(false);
        world->SendApplicationPause(true);
        world->Quit();
        session.reset();
        world.reset();
        SDL_Quit();
        platform::AdMediation::SetCurrent(nullptr);
        engine::SaveStore::SetCurrent(nullptr);
        engine::PrefsStore::SetCurrent(nullptr);
        std::filesystem::remove_all(dir);
    }

    void Seconds(double s) {
        for (double t = 0; t < s; t += kFrame)
            session->Frame(kFrame);
    }
    // Steps until the condition holds, drawing one frame in `drawEvery`: a long wait needs the
    // game's state, not a picture of every frame, and drawing is nearly all of its time.
    bool StepUntil(const std::function<bool()>& condition, double maxSeconds, int drawEvery = 1) {
        int frame = 0;
        for (double t = 0; t <= maxSeconds && !condition(); t += kFrame) {
            if (++frame % drawEvery == 0) session->Frame(kFrame);
            else world->Step(kFrame);
        }
        return condition();
    }
    void Press(const std::string& name) {
        engine::Button::Press(name);
        Seconds(0.5); // the popup's opening tween
    }
    // The rewarded ad on screen is watched to its end.
    void WatchRewarded() {
        platform::AdMediation::FormatEvents& events = ads.Events(AdFormat::Rewarded);
        events.OnAdReceivedReward.Raise("rewarded", platform::AdReward{"gold", 1}, platform::AdInfo{});
        events.OnAdHidden.Raise("rewarded", platform::AdInfo{});
    }

    // Asked for anew on each use, because it is null until the game scene is up; OnGameScene
    // relies on that.
    static mt::GameScene* Scene() { return mt::GameScene::Current(); }
    static bool Shown(const engine::GameObject& object) { return object.ActiveInHierarchy(); }
    static bool OnGameScene() { return Scene() != nullptr; }

    // Where the pictures go: kept when MT_SCREENSHOT_DIR names a folder, to look at them.
    std::filesystem::path ShotDir() const {
        // Only dir is removed on teardown, so pictures sent to another folder stay.
        const char* keep = std::getenv("MT_SCREENSHOT_DIR");
        return keep ? std::filesystem::path(keep) : dir;
    }

    std::filesystem::path dir;
    std::unique_ptr<engine::SaveStore> save;
    std::unique_ptr<engine::PrefsStore> prefs;
    FakeAdMediation ads;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<platform::DesktopSession> session;
};

// Share of pixels whose colour differs by more than a rounding step in some channel.
double DifferentShare(const Png& a, const Png& b) {
    std::size_t differ = 0;
    // Walks whole RGBA pixels by the size of a and reads b at the same offsets, so b must be at
    // least as large.
    for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
        for (std::size_t c = 0; c < 3; ++c) {
            // A channel going from 100 to 108 counts as equal, to 109 as different. Alpha is not
            // compared.
            if (std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) > 8) {
                ++differ;
                break;
            }
        }
    }
    return static_cast<double>(differ) / static_cast<double>(a.rgba.size() / 4);
}

// Stops at 16 distinct colours, since the caller only asks whether there is more than one. Each
// colour is packed into one number, so 255, 128, 0 becomes 0xFF8000.
std::size_t Colours(const Png& png) {
    std::set<std::uint32_t> seen;
    for (std::size_t i = 0; i + 3 < png.rgba.size() && seen.size() < 16; i += 4)
        seen.insert(std::uint32_t(png.rgba[i]) << 16 | std::uint32_t(png.rgba[i + 1]) << 8 | png.rgba[i + 2]);
    return seen.size();
}

TEST_F(ScreensShotTest, EveryScreenFromWelcomeToRewardDrawsItsOwnPicture) {
    const std::vector<Screen> screens{
        {"welcome", [&] { Seconds(1.0); }, [&] { return !OnGameScene(); }},
        {"selection",
         [&] {
             ASSERT_TRUE(StepUntil(OnGameScene, mt::PopupWellCome::kWaitSeconds + 2.0));
             Seconds(1.0);
             Press("BtnClose"); // the day's gift, on a first start
             ads.CompleteInit();
         },
         [&] { return Shown(Scene()->menu->GetGameObject()); }},
        {"colouring",
         [&] {
             ASSERT_TRUE(Scene()->menu->ListPrefabItemModels.at(mt::TypeModel::Heart)->Button->Click());
             Seconds(1.5);
         },
         [&] {
             return Shown(*Scene()->hud->GroupUIPlay.Get()) && Scene()->gamePlay->dataPartChoose->IndexPartChoose == 0;
         }},
        {"settings", [&] { Press("btnSetting"); }, [&] { return Shown(*Scene()->hud->GroupUIPlay.Get()); }},
        {"colour-panel",
         [&] {
             Press("btnSetting"); // folds the settings away again
             Press("BtnColorBg");
         },
         [&] { return Shown(*Scene()->hud->GroupUIPlay.Get()); }},
        {"finished",
         [&] {
             Press("BtnColorClose");
             ads.ready[AdFormat::Rewarded] = true;
             Press("BtnAutoFillTest");
             WatchRewarded();
             ASSERT_TRUE(StepUntil([&] { return Scene()->menu->dataUserAllModel.Find(mt::TypeModel::Heart)->IsDone; },
                                   90.0, 10));
             Seconds(2.0); // the controls gone, the win's confetti flying
         },
         [&] { return !Shown(*Scene()->hud->GroupUIPlay.Get()) && !Shown(*Scene()->hud->GroupShowWin.Get()); }},
        // The win group comes with the first win's rating prompt over it.
        {"win-rating", [&] { Seconds(mt::PopupUIGamePlay::kWinGroupDelaySeconds); },
         [&] { return Shown(*Scene()->hud->GroupShowWin.Get()) && Shown(Scene()->rating->GetGameObject()); }},
        {"reward", [&] { Press("_btnLater"); }, [&] { return Shown(Scene()->reward->GetGameObject()); }},
    };

    std::vector<Png> shots;
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        screen.reach();
        if (HasFatalFailure()) return;
        EXPECT_TRUE(screen.shown()) << "the game is on the " << screen.name << " screen";
        const auto file = ShotDir() / (std::string(screen.name) + ".png");
        ASSERT_TRUE(session->Capture(file));
        shots.push_back(ReadPng(file));
        ASSERT_EQ(shots.back().width, 360);
        EXPECT_GT(Colours(shots.back()), 1u) << "not blank";
    }
    for (std::size_t i = 0; i < shots.size(); ++i)
        for (std::size_t j = i + 1; j < shots.size(); ++j)
            EXPECT_GT(DifferentShare(shots[i], shots[j]), 0.02) << screens[i].name << " against " << screens[j].name;
}

} // namespace
