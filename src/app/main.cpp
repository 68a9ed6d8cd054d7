// Marbletint's entry point and composition root: the one place that picks the backends.
#include "app/CommandLine.h"
#include "catalogue/CatalogueContent.h"
#include "catalogue/OwnModelLibrary.h"
#include "catalogue/SaveRecordChecks.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/storage/PrefsStore.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Button.h"
#include "platform/Haptics.h"
#include "platform/local/AdOverlayCloser.h"
#include "platform/local/LocalServices.h"
#include "platform/local/ReachabilityKey.h"
#include "platform/null/NullDriver.h"
#include "platform/null/NullHaptics.h"
#include "scenes/AutoplayDriver.h"
#include "scenes/GameScenes.h"
#include "scenes/OwnModelArrival.h"
#include "view/TimelapseCommand.h"

#ifdef MT_HAVE_DESKTOP
#include "platform/desktop/DesktopDriver.h"
#include "platform/desktop/DesktopOptions.h"
#include "platform/desktop/OffscreenRenderer.h"
#endif

#include <atomic>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace {

std::atomic<bool> stopRequested{false};
std::atomic<bool> frameLoopRunning{false};

// Inside the frame loop a signal ends the run at the next frame, the way quitting does, so
// everything saves. Before it (a long script still loading) nothing is there to save yet, and
// nothing would look at the flag for a while: the signal does what it does by default, at once.
void OnSignal(int signal) {
    if (frameLoopRunning.load()) {
        stopRequested.store(true);
        return;
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

bool PrepareDataDir(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        std::cerr << "marbletint: cannot use data folder '" << dir.string()
                  << "': " << (ec ? ec.message() : "not a folder") << "\n";
        return false;
    }
    return true;
}

// However a run ends (time limit, quit, signal), it ends as the app losing focus and then
// quitting, so everything that saves on focus loss or quit gets its chance.
void EndRun(engine::World& world) {
    world.SendApplicationFocus(false);
    world.SendApplicationPause(true);
    world.Quit();
}

int RunWindowed(engine::World& world, const mt::CommandLine& cl) {
#ifdef MT_HAVE_DESKTOP
    platform::DesktopOptions options;
    options.width = cl.windowWidth;
    options.height = cl.windowHeight;
    options.frames = cl.frames;
    options.seconds = cl.seconds;
    if (!cl.screenshot.empty()) options.screenshot = cl.screenshot;
    // The first scene loads once the renderer is up, so its start-up can draw pictures.
    options.onReady = [&world] { world.LoadScene(0); };
    options.onDropFile = [](const std::filesystem::path& file) { mt::OwnModelArrival::Receive(file); };
    return platform::DesktopDriver::Run(world, options, stopRequested);
#else
    (void)world;
    (void)cl;
    std::cerr << "marbletint: this build has no window; run it with --headless\n";
    return 2;
#endif
}

// A model's colouring written as a GIF, drawn offscreen whether or not a display is there.
int RunTimelapse(const mt::CommandLine& cl) {
#ifdef MT_HAVE_DESKTOP
    platform::OffscreenRenderer renderer;
    mt::TimelapseSettings settings;
    settings.shortSide = cl.timelapseSize;
    settings.framesPerSecond = cl.timelapseFps;
    settings.seconds = cl.seconds.value_or(mt::TimelapsePlan::kSeconds);
    settings.shape = {cl.windowWidth, cl.windowHeight};
    settings.background = mt::TimelapseExport::SavedBackground();
    return mt::TimelapseCommand::Run(cl.timelapse, cl.timelapseOut, settings, std::cout, std::cerr);
#else
    (void)cl;
    std::cerr << "marbletint: this build draws nothing, so it cannot write a timelapse\n";
    return 1;
#endif
}

int Play(const mt::CommandLine& cl) {
    engine::World world;
    mt::RegisterGameScenes(world);
    world.GetSystem<platform::ReachabilityKey>();
    if (cl.catalogue) return mt::CatalogueContent::PrintCatalogue(std::cout) ? 0 : 1;
    // The player's own models, before --autoplay looks for a model by its name.
    mt::OwnModelLibrary::SetFolder(cl.dataDir / mt::OwnModelLibrary::kFolderName);
    mt::OwnModelLibrary::Scan();
    if (!cl.importFile.empty() && !mt::OwnModelArrival::Receive(cl.importFile)) {
        std::cerr << "marbletint: cannot import '" << cl.importFile.string() << "' (see the message above)\n";
        return 1;
    }
    if (!cl.timelapse.empty()) return RunTimelapse(cl);

    std::unique_ptr<engine::ScriptedInput> script;
    if (!cl.script.empty()) {
        script = std::make_unique<engine::ScriptedInput>(world);
        if (!script->Load(cl.script, false)) {
            std::cerr << "marbletint: cannot play script '" << cl.script.string()
                      << "': " << script->Problems().front().message << "\n";
            return 2;
        }
        script->SetPressButton([](const std::string& name) { return engine::Button::Press(name); });
        script->SetScreenshot([](const std::string& file) {
            if (engine::Renderer* renderer = engine::Renderer::Current()) {
                renderer->RequestScreenshot(file);
            } else {
                engine::Log::Warn("script screenshot '{}' skipped: a headless run draws nothing", file);
            }
        });
    }
    // Unattended runs play through full-screen advertisements as a player would.
    engine::Handle<platform::AdOverlayCloser> closer;
    if (!cl.autoplay.empty() || script) closer = platform::AdOverlayCloser::Create();
    auto adsClosed = [closer] { return closer ? closer->Closed() : 0; };
    if (!cl.autoplay.empty() && mt::AutoplayDriver::Start(cl.autoplay, std::cout, adsClosed) == nullptr) {
        std::cerr << "marbletint: there is no model '" << cl.autoplay << "' in the catalogue\n";
        return 2;
    }
    int status = 0;
    long frames = 0;
    frameLoopRunning.store(true);
    if (cl.headless) {
        world.LoadScene(0);
        frames = platform::NullDriver::Run(world, {cl.frames, cl.seconds}, stopRequested);
    } else {
        status = RunWindowed(world, cl);
    }
    if (closer) engine::Log::Info("Closed {} full-screen advertisements", adsClosed());
    EndRun(world);
    script.reset();
    if (cl.headless) engine::Log::Info("Ran {} frames, {:.2f} s of game time", frames, world.GetClock().Now());
    return status;
}

int Run(const mt::CommandLine& cl) {
    if (!PrepareDataDir(cl.dataDir)) return 1;
    engine::Log::Configure(cl.dataDir / "marbletint.log", cl.headless || cl.catalogue || !cl.timelapse.empty());
    engine::Log::Info("Marbletint starting; data folder {}", cl.dataDir.string());
    if (cl.seed) engine::Random::InitState(*cl.seed);

    engine::SaveStore save(cl.dataDir / "save.json", engine::SaveStore::kDefaultMaxFileBytes,
                           mt::SaveRecordChecks::All());
    engine::PrefsStore prefs(cl.dataDir / "prefs.json");
    engine::SaveStore::SetCurrent(&save);
    engine::PrefsStore::SetCurrent(&prefs);
    platform::NullHaptics haptics;
    platform::Haptics::SetCurrent(&haptics);
    // The services outlive the world: the game's service components call them until they go.
    auto services = platform::LocalServices::Install(
        cl.dataDir, {cl.offline, cl.remoteConfig, cl.fromNotification, std::filesystem::path{}, cl.noAds});

    const int status = Play(cl);
    services.reset();

    platform::Haptics::SetCurrent(nullptr);
    prefs.Save();
    engine::PrefsStore::SetCurrent(nullptr);
    engine::SaveStore::SetCurrent(nullptr);
    return status;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = mt::CommandLine::Parse(args, error);
    if (!cl) {
        std::cerr << "marbletint: " << error << "\n" << mt::CommandLine::Usage();
        return 2;
    }
    if (cl->help) {
        std::cout << mt::CommandLine::Usage();
        return 0;
    }
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    try {
        return Run(*cl);
    } catch (const std::exception& e) {
        std::cerr << "marbletint: " << e.what() << "\n";
        return 1;
    }
}
