// Marbletint's entry point and composition root: the one place that picks the backends.
#include "app/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/World.h"
#include "engine/storage/PrefsStore.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Button.h"
#include "platform/Haptics.h"
#include "platform/Network.h"
#include "platform/null/NullDriver.h"
#include "platform/null/NullHaptics.h"
#include "scenes/AutoplayDriver.h"
#include "scenes/CataloguePrinter.h"
#include "scenes/GameScenes.h"

#include <atomic>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace {

std::atomic<bool> stopRequested{false};

void OnSignal(int) { stopRequested.store(true); }

bool PrepareDataDir(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        std::cerr << "marbletint: cannot use data folder '" << dir.string() << "': "
                  << (ec ? ec.message() : "not a folder") << "\n";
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

int Play(const mt::CommandLine& cl) {
    engine::World world;
    mt::RegisterGameScenes(world);
    if (cl.catalogue) return mt::CataloguePrinter::Print(std::cout) ? 0 : 1;

    std::unique_ptr<engine::ScriptedInput> script;
    if (!cl.script.empty()) {
        script = std::make_unique<engine::ScriptedInput>(world);
        if (!script->Load(cl.script, false)) {
            std::cerr << "marbletint: cannot play script '" << cl.script.string() << "'\n";
            return 2;
        }
        script->SetPressButton([](const std::string& name) { return engine::Button::Press(name); });
    }
    if (!cl.autoplay.empty() && mt::AutoplayDriver::Start(cl.autoplay, std::cout) == nullptr) {
        std::cerr << "marbletint: there is no model '" << cl.autoplay << "' in the catalogue\n";
        return 2;
    }
    world.LoadScene(0);
    const long frames = platform::NullDriver::Run(world, {cl.frames, cl.seconds}, stopRequested);
    EndRun(world);
    script.reset();
    engine::Log::Info("Ran {} frames, {:.2f} s of game time", frames, world.GetClock().Now());
    return 0;
}

int Run(const mt::CommandLine& cl) {
    if (!PrepareDataDir(cl.dataDir)) return 1;
    engine::Log::Configure(cl.dataDir / "marbletint.log", cl.headless || cl.catalogue);
    engine::Log::Info("Marbletint starting; data folder {}", cl.dataDir.string());
    if (cl.seed) engine::Random::InitState(*cl.seed);
    if (cl.offline) platform::Network::SetInternetReachability(platform::NetworkReachability::NotReachable);

    engine::SaveStore save(cl.dataDir / "save.json");
    engine::PrefsStore prefs(cl.dataDir / "prefs.json");
    engine::SaveStore::SetCurrent(&save);
    engine::PrefsStore::SetCurrent(&prefs);
    platform::NullHaptics haptics;
    platform::Haptics::SetCurrent(&haptics);

    const int status = Play(cl);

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
