// The service components' test run.
#include "game/services/ServicesFixture.h"

#include "ads/AdsManager.h"
#include "core/GamePlayController.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "platform/Network.h"
#include "platform/Settings.h"
#include "services/RemoteConfigControl.h"
#include "services/ServicesTemplate.h"

#include <algorithm>
#include <thread>
#include <unistd.h>

namespace mttest {

using namespace std::chrono;

// Sets up and runs the service components for the tests. The constructor makes the doubles the
// platform's current services, and each Launch opens new stores and a new world over one temporary
// folder. Frames moves world and calendar together, and Shutdown ends a run before the next one or
// before destruction. The folder, the log and the doubles' records outlast a run. Helpers that
// step, pause or save need a Launch first, since they use what it creates.
const platform::LocalTime ServicesFixture::kStart{local_days{year{2024} / 2 / 1} + hours{10}};

namespace {
platform::Settings TestSettings() {
    // Starts from the placeholders and gives each ad format its own unit, so a mix-up between
    // formats shows in a test.
    platform::Settings s = platform::Settings::Placeholders();
    s.bannerAdUnitId = "b0000000000000b1";
    s.interstitialAdUnitId = "1000000000000001";
    s.rewardedAdUnitId = "2000000000000002";
    s.mrecAdUnitId = "3000000000000003";
    s.appOpenAdUnitId = "4000000000000004";
    s.attributionDevKey = "testDevKey";
    return s;
}
} // namespace

ServicesFixture::ServicesFixture() {
    static int serial = 0;
    // The process number keeps test programs running side by side apart, and the serial does the
    // same for the fixtures of one process.
    dir = std::filesystem::temp_directory_path() /
          ("mt-services-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    // Process numbers are reused, so a folder left by an earlier process could otherwise bring in
    // old saves.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    sink_ = std::make_shared<spdlog::sinks::ostream_sink_mt>(log_);
    engine::Log::Get().sinks().push_back(sink_);
    platform::Settings::SetCurrent(TestSettings());
    platform::WallClock::SetCurrent(&clock);
    platform::Network::SetInternetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    platform::AdMediation::SetCurrent(&ads);
    platform::AnalyticsService::SetCurrent(&analytics);
    platform::AttributionService::SetCurrent(&attribution);
    platform::OsBridge::SetCurrent(&os);
}

ServicesFixture::~ServicesFixture() {
    // Goes first: pausing and quitting still run game code that uses the doubles, the calendar and
    // the stores.
    Shutdown();
    platform::WallClock::SetCurrent(nullptr);
    // Cleared only if it is still this fixture's double, so a bridge that a test has put in its
    // place stays.
    if (platform::OsBridge::Current() == &os) platform::OsBridge::SetCurrent(nullptr);
    platform::Settings::SetCurrent(platform::Settings::Placeholders());
    auto& sinks = engine::Log::Get().sinks();
    // The logger outlives the fixture, and the sink writes into log_, so it has to be removed
    // before that stream is destroyed.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
    std::filesystem::remove_all(dir);
}

void ServicesFixture::Launch() {
    Shutdown();
    save = std::make_unique<engine::SaveStore>(dir / "save.json");
    prefs = std::make_unique<engine::PrefsStore>(dir / "prefs.json");
    // The stores become current before the template is instantiated, because components read
    // cached values as they wake.
    engine::SaveStore::SetCurrent(save.get());
    engine::PrefsStore::SetCurrent(prefs.get());
    engine::Resources::Clear();
    mt::ServicesTemplate::Register();
    world = std::make_unique<engine::World>();
    world->RegisterScene(0, "Start", [] {});
    world->LoadScene(0);
    engine::GameObject::DontDestroyOnLoad(
        engine::GameObject::Instantiate(*engine::Resources::Load(mt::ServicesTemplate::kPath)));
    Frames(1);
}

void ServicesFixture::Shutdown() {
    // No world means no run, so calling this twice, or before the first Launch, does nothing.
    if (!world) return;
    world->SendApplicationPause(true);
    world->Quit();
    // The world goes before the stores, so that components being destroyed still find them. The
    // current pointers are cleared next, before the stores are freed.
    world.reset();
    engine::SaveStore::SetCurrent(nullptr);
    engine::PrefsStore::SetCurrent(nullptr);
    save.reset();
    prefs.reset();
}

void ServicesFixture::FreshInstall() {
    Shutdown();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
}

void ServicesFixture::Frames(int n) {
    for (int i = 0; i < n; ++i) {
        world->Step(kFrame);
        // 16.67 ms is rounded to 17, so the calendar runs slightly ahead of game time: 60 frames
        // are one game second but 1020 ms of calendar.
        clock.Advance(milliseconds{static_cast<int>(kFrame * 1000.0 + 0.5)});
    }
}

void ServicesFixture::Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }

bool ServicesFixture::StepUntil(const std::function<bool()>& condition) {
    // Measured on the real clock, not the test calendar. Each wait also steps frames, so game time
    // and calendar move on by an amount that varies.
    const auto giveUp = steady_clock::now() + seconds{10};
    while (!condition()) {
        if (steady_clock::now() > giveUp) return false;
        Frames(1);
        std::this_thread::sleep_for(milliseconds{1});
    }
    return true;
}

void ServicesFixture::Background(milliseconds away) {
    world->SendApplicationPause(true);
    clock.Advance(away);
    world->SendApplicationPause(false);
}

void ServicesFixture::FinishTutorial() { save->Save<bool>("KeyTut", true); }

mt::GamePlayController& ServicesFixture::PlayController() {
    engine::GameObject* object = engine::GameObject::Create("GamePlayController");
    // The component is added to an inactive object and disabled before the object is activated, so
    // it is never enabled on an active object.
    object->SetActive(false);
    auto* play = object->AddComponent<mt::GamePlayController>();
    play->SetEnabled(false);
    object->SetActive(true);
    return *play;
}

// Counts lines, not occurrences, over everything logged since the fixture was built, earlier runs
// included.
int ServicesFixture::LogCount(const std::string& text) const {
    std::istringstream lines(log_.str());
    int n = 0;
    for (std::string line; std::getline(lines, line);)
        n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
}

mt::AdsManager& ServicesFixture::Ads() const { return *mt::AdsManager::Instance.Get(); }

mt::RemoteConfigControl& ServicesFixture::Remote() const { return *mt::RemoteConfigControl::Instance.Get(); }

} // namespace mttest
