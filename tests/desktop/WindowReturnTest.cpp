// Window events as trips to the background: only a real trip away is a return that may bring an app-open ad.
#include "DesktopFixture.h"

#include "engine/resources/Resources.h"
#include "engine/storage/PrefsStore.h"
#include "engine/storage/SaveStore.h"
#include "game/services/FakeServices.h"
#include "platform/ManualWallClock.h"
#include "platform/Network.h"
#include "platform/Settings.h"
#include "services/ServicesTemplate.h"

#include <unistd.h>

namespace {

using mttest::FakeAdMediation;
using platform::AdFormat;
using namespace std::chrono;

// Runs the game's services in an otherwise empty scene, with a fake ad mediation and a clock that
// the tests move by hand. A test sends window events, advances the clock between them and counts
// the app-open ads shown.
class WindowReturnTest : public ::testing::Test {
protected:
    // Stores, settings, clock, ads and network state are put in place before the services are
    // instantiated, so these start with the test's versions.
    WindowReturnTest() {
        dir = std::filesystem::temp_directory_path() / ("mt-window-return-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        save = std::make_unique<engine::SaveStore>(dir / "save.json");
        prefs = std::make_unique<engine::PrefsStore>(dir / "prefs.json");
        engine::SaveStore::SetCurrent(save.get());
        engine::PrefsStore::SetCurrent(prefs.get());
        platform::Settings::SetCurrent(platform::Settings::Placeholders());
        platform::WallClock::SetCurrent(&clock);
        platform::AdMediation::SetCurrent(&ads);
        platform::Network::SetInternetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        engine::Resources::Clear();
        mt::ServicesTemplate::Register();
        world = std::make_unique<engine::World>();
        // The scene builds nothing, so the services object is all that reacts to the window
        // events.
        world->RegisterScene(0, "Start", [] {});
        session = std::make_unique<platform::DesktopSession>(*world, platform::DesktopOptions{});
        world->LoadScene(0);
        engine::GameObject::DontDestroyOnLoad(
            engine::GameObject::Instantiate(*engine::Resources::Load(mt::ServicesTemplate::kPath)));
        // The services get two frames to start before the ads report that they are initialised.
        Frames(2);
        ads.CompleteInit();
        // An ad is ready from here on, so a count of 0 in a test means that none was asked for,
        // not that none was available.
        ads.ready[AdFormat::AppOpen] = true;
        Frames(2);
    }
    // The world quits while the fakes are still current. The session goes before the world it
    // uses, and the current pointers are cleared before the members they point to are destroyed.
    ~WindowReturnTest() override {
        world->Quit();
        session.reset();
        world.reset();
        SDL_Quit();
        platform::AdMediation::SetCurrent(nullptr);
        platform::WallClock::SetCurrent(nullptr);
        engine::SaveStore::SetCurrent(nullptr);
        engine::PrefsStore::SetCurrent(nullptr);
        std::filesystem::remove_all(dir);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            session->Frame(1.0 / 60.0);
    }
    // The window system reports these on the game's window, in this order, by the next frame.
    void Window(std::initializer_list<SDL_WindowEventID> events) {
        for (SDL_WindowEventID id : events) {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            // The window is found through the current GL context, so this needs a living session.
            e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
            e.window.event = static_cast<Uint8>(id);
            SDL_PushEvent(&e);
        }
        // One frame takes in the whole batch, so events passed in one call are handled together;
        // separate calls put a frame between them.
        Frames(1);
    }

    std::filesystem::path dir;
    std::unique_ptr<engine::SaveStore> save;
    std::unique_ptr<engine::PrefsStore> prefs;
    // A fixed start keeps the tests independent of the machine's date.
    platform::ManualWallClock clock{platform::LocalTime{sys_days{year{2024} / 3 / 1}.time_since_epoch()}};
    FakeAdMediation ads;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<platform::DesktopSession> session;
};

TEST_F(WindowReturnTest, MaximiseThenRestoreIsNoReturnAndShowsNothing) {
    // An hour is far more than the 20 seconds that bring an ad in the next test, so the missing ad
    // cannot be put down to too short a time.
    clock.Advance(hours{1});
    Window({SDL_WINDOWEVENT_MAXIMIZED, SDL_WINDOWEVENT_RESTORED});
    Window({SDL_WINDOWEVENT_RESTORED});
    EXPECT_EQ(ads.ShowsOf(AdFormat::AppOpen), 0);
}

TEST_F(WindowReturnTest, MinimisedTwentySecondsThenRestoredShowsTheAppOpenOnce) {
    Window({SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED});
    clock.Advance(seconds{20});
    Window({SDL_WINDOWEVENT_FOCUS_GAINED}); // focus while still minimised is no return yet
    EXPECT_EQ(ads.ShowsOf(AdFormat::AppOpen), 0);
    // Restoring and regaining focus arrive together but make one return, hence a single ad.
    Window({SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED});
    EXPECT_EQ(ads.ShowsOf(AdFormat::AppOpen), 1);
}

TEST_F(WindowReturnTest, FocusGivenToAnotherProgramIsATripAwayToo) {
    struct Case {
        const char* name;
        seconds away;
        int shows;
    };
    for (const Case& c : {Case{"14 s away", seconds{14}, 0}, Case{"20 s away", seconds{20}, 1}}) {
        SCOPED_TRACE(c.name);
        // Both cases run on the same fixture, so each counts just the ads added by its own trip.
        const int before = ads.ShowsOf(AdFormat::AppOpen);
        Window({SDL_WINDOWEVENT_FOCUS_LOST});
        clock.Advance(c.away);
        Window({SDL_WINDOWEVENT_FOCUS_GAINED});
        EXPECT_EQ(ads.ShowsOf(AdFormat::AppOpen) - before, c.shows);
    }
}

} // namespace
