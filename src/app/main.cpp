// Marbletint's entry point and composition root: the one place that picks the backends.
#include "app/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "engine/storage/PrefsStore.h"
#include "engine/storage/SaveStore.h"
#include "platform/null/NullDriver.h"

#include <atomic>
#include <csignal>
#include <cstdio>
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

int Run(const mt::CommandLine& cl) {
    if (!PrepareDataDir(cl.dataDir)) return 1;
    engine::Log::Configure(cl.dataDir / "marbletint.log", cl.headless);
    engine::Log::Info("Marbletint starting; data folder {}", cl.dataDir.string());
    if (cl.seed) engine::Random::InitState(*cl.seed);

    engine::SaveStore save(cl.dataDir / "save.json");
    engine::PrefsStore prefs(cl.dataDir / "prefs.json");
    engine::SaveStore::SetCurrent(&save);
    engine::PrefsStore::SetCurrent(&prefs);

    int status = 0;
    {
        engine::World world;
        world.RegisterScene(0, "Loading", [] {});
        world.LoadScene(0);
        const long frames = platform::NullDriver::Run(world, {cl.frames, cl.seconds}, stopRequested);
        // However the run ends, it ends as the app losing focus and then quitting, so everything
        // that saves on focus loss or quit gets its chance.
        world.SendApplicationFocus(false);
        world.SendApplicationPause(true);
        world.Quit();
        engine::Log::Info("Ran {} frames, {:.2f} s of game time", frames, world.GetClock().Now());
    }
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
