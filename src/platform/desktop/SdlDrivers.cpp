// Driver choice from the environment and /dev/snd, set as SDL hints before the subsystems start.
#include "platform/desktop/SdlDrivers.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <cstdlib>
#include <system_error>

namespace platform {

namespace {

// Works out from environment variables and device files whether SDL needs a driver hint, and sets
// it. Look gathers the facts, SoundDriverFor turns the sound ones into a driver name, and the two
// Choose functions apply the outcome unless the player's own variable is set. A variable that is
// set but empty counts as unset. The hints have to be in place before the SDL subsystem starts,
// since it picks its driver then.
bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

std::filesystem::path EnvPath(const char* name) {
    return Set(name) ? std::filesystem::path(std::getenv(name)) : std::filesystem::path();
}

} // namespace

bool SdlDrivers::SoundServerIn(const std::filesystem::path& runtimeDir) {
    if (runtimeDir.empty()) return false;
    // With an error_code a failed lookup gives false instead of throwing, so an unreadable
    // directory counts as having no server.
    std::error_code ec;
    return std::filesystem::exists(runtimeDir / "pipewire-0", ec) ||
           std::filesystem::exists(runtimeDir / "pulse" / "native", ec);
}

bool SdlDrivers::SoundCardIn(const std::filesystem::path& devSnd) {
    std::error_code ec;
    // If the directory can't be opened, ec is set and the loop never runs, which reads as no card.
    // Entries like seq or timer don't count, only names starting with pcm.
    for (std::filesystem::directory_iterator it(devSnd, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind("pcm", 0) == 0) return true;
    return false;
}

SdlDrivers::Machine SdlDrivers::Look() {
    Machine machine;
    machine.display = Set("DISPLAY") || Set("WAYLAND_DISPLAY");
    machine.soundServer = Set("PULSE_SERVER") || SoundServerIn(EnvPath("XDG_RUNTIME_DIR"));
    machine.soundCard = SoundCardIn("/dev/snd");
    return machine;
}

std::string SdlDrivers::SoundDriverFor(const Machine& machine) {
    if (machine.soundServer) return {};
    return machine.soundCard ? "alsa" : "dummy";
}

void SdlDrivers::ChooseVideo() {
    if (Set("SDL_VIDEODRIVER") || Look().display) return;
    engine::Log::Info("No display: drawing offscreen");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
}

void SdlDrivers::ChooseSound() {
    if (Set("SDL_AUDIODRIVER")) return;
    const std::string driver = SoundDriverFor(Look());
    if (driver.empty()) return;
    if (driver == "dummy") engine::Log::Info("No sound device: playing silently");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
}

} // namespace platform
