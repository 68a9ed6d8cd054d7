// Choosing SDL's video and sound drivers before they start, from what this machine offers.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

// SDL tries its drivers in turn, and the ones that fail print their own errors to the terminal
// (the Wayland client's XDG_RUNTIME_DIR complaint, a screen of ALSA lines), although nothing is
// wrong with a server that has no display or no sound card. So the choice is made here from
// what the machine shows: a driver the player named in SDL_VIDEODRIVER / SDL_AUDIODRIVER is
// always kept, and a machine with a display or a sound device keeps SDL's own choice.
class SdlDrivers {
public:
    // What the machine offers, read from the environment and the device files.
    struct Machine {
        bool display = false;     // an X11 or Wayland display to talk to
        bool soundServer = false; // a PipeWire or PulseAudio server
        bool soundCard = false;   // an ALSA card
    };
    static Machine Look();
    // The sound driver to ask for: "" for SDL's own choice, "alsa" when a card is all there is
    // (the servers' probes would only fail first), "dummy" when there is nothing to play on.
    static std::string SoundDriverFor(const Machine& machine);
    // Sets the hints before SDL's video or audio starts; each logs one plain line when it picks.
    static void ChooseVideo();
    static void ChooseSound();

private:
    static bool SoundServerIn(const std::filesystem::path& runtimeDir);
    static bool SoundCardIn(const std::filesystem::path& devSnd);
};

} // namespace platform
