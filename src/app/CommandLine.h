// The program's command line: what a run does, parsed strictly (bad arguments exit with status 2).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace mt {

struct CommandLine {
    bool help = false;
    bool headless = false;
    std::optional<double> seconds;
    std::optional<long> frames;
    std::filesystem::path dataDir;
    std::filesystem::path script;
    std::optional<unsigned> seed;
    std::string autoplay;   // a model's name
    bool catalogue = false; // list the catalogue and exit
    bool offline = false;   // report no network reachability
    int windowWidth = 720;  // portrait phone shape by default
    int windowHeight = 1280;
    std::filesystem::path screenshot;   // written from the last frame
    std::filesystem::path remoteConfig; // the local remote-configuration "server" file
    bool fromNotification = false;      // opened by tapping a notification
    bool noAds = false;                 // the local ad network fills nothing
    // --timelapse: write a model's colouring replay as a GIF and exit (--seconds is its length).
    std::string timelapse; // a model's name
    std::filesystem::path timelapseOut;
    int timelapseSize = 480; // pixels on the short side
    int timelapseFps = 15;
    std::filesystem::path importFile; // a .vox or picture to add to the player's own models

    // Parses argv; on a bad or unknown argument returns nullopt and sets error.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage();
    // $XDG_DATA_HOME/marbletint, else ~/.local/share/marbletint, else ./marbletint-data.
    static std::filesystem::path DefaultDataDir();
};

} // namespace mt
