// Command-line parsing with clear messages for every mistake.
#include "app/CommandLine.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace mt {

namespace {
// Plain decimal only: strtod would also take "0x10", "inf" or leading spaces.
bool ParseDouble(const std::string& text, double& out) {
    // from_chars reads "inf" too, which isfinite turns down. It also stops quietly at the first
    // character it cannot use, so the end pointer has to be checked: "1.5s" yields 1.5 with the
    // "s" left over and is refused.
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::general);
    return ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(out);
}
// The range of N is part of the check: a number too large for it sets ec and fails rather than
// wrapping. A minus sign is read only for signed types, so "-1" passes here as an int or long but
// fails as an unsigned. Empty text, a leading space and a leading plus fail for all of them.
template <class N>
bool ParseWhole(const std::string& text, N& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}
// The animation's own options belong with --timelapse, and the run options do not.
bool CheckTimelapse(const CommandLine& cl, bool sizeOrFps, std::string& error) {
    // Success is read from error being empty, so the caller must pass it in empty. sizeOrFps is a
    // separate flag because the size and rate fields have defaults, and cl alone cannot tell a
    // given value from a default one.
    if (cl.timelapse.empty()) {
        if (!cl.timelapseOut.empty() || sizeOrFps) error = "--out, --size and --fps go with --timelapse MODEL";
        return error.empty();
    }
    // The extension includes its dot, hence four characters with the letters at 1 to 3. Case does
    // not matter: "a.GIF" passes, while "a.gif.png" has the extension ".png" and fails. The casts
    // are needed because tolower is undefined for negative char values.
    if (cl.timelapseOut.empty()) {
        error = "--timelapse needs --out FILE.gif";
    } else if (std::string ext = cl.timelapseOut.extension().string();
               ext.size() != 4 || std::tolower(static_cast<unsigned char>(ext[1])) != 'g' ||
               std::tolower(static_cast<unsigned char>(ext[2])) != 'i' ||
               std::tolower(static_cast<unsigned char>(ext[3])) != 'f') {
        error = "--out takes a file ending in .gif, not '" + cl.timelapseOut.string() + "'";
    } else if (cl.seconds && (*cl.seconds < 0.5 || *cl.seconds > 120.0)) {
        // Parse itself takes any length from 0 up, since --seconds also limits an ordinary run.
        // The narrower range can be checked only here, once it is known whether --timelapse was
        // given.
        error = "--seconds with --timelapse takes 0.5 to 120 seconds";
    } else if (!cl.autoplay.empty() || !cl.script.empty() || !cl.screenshot.empty() || cl.frames || cl.catalogue) {
        error = "--timelapse cannot go with --autoplay, --script, --screenshot, --frames or --catalogue";
    }
    return error.empty();
}

} // namespace

// The ranges and defaults in this text are typed by hand. A change to a limit in Parse or
// CheckTimelapse, or to a default in CommandLine, has to be repeated here.
std::string CommandLine::Usage() {
    return "usage: marbletint [options]\n"
           "  --headless          no window, no sound, virtual clock\n"
           "  --data-dir DIR      where saves, preferences and logs live\n"
           "  --seconds S         run S seconds of game time, then quit as if the app lost focus\n"
           "  --frames N          run N frames, then quit the same way\n"
           "  --script FILE       timed input, one JSON action per line\n"
           "  --seed N            seed of the random numbers (repeatable runs)\n"
           "  --autoplay MODEL    open MODEL from the selection screen and colour it by taps until done\n"
           "  --catalogue         print one JSON line per catalogue model and exit\n"
           "  --offline           report no network reachability\n"
           "  --remote-config F   the remote configuration to fetch (default DATA/remote-config.json)\n"
           "  --from-notification start as if opened from a notification\n"
           "  --no-ads            the local ad network fills no request (no advertisement shows)\n"
           "  --import FILE       add a .vox model or a PNG/JPEG picture to My models, then play\n"
           "  --window WxH        window size in points (default 720x1280)\n"
           "  --screenshot FILE   write a PNG of the last frame (needs the window)\n"
           "  --timelapse MODEL   write MODEL's colouring, as the save has it, as an animated GIF and exit:\n"
           "    --out FILE.gif      where (required)\n"
           "    [--size PX]         pixels on the short side (16 to 2048, default 480)\n"
           "    [--fps N]           frames per second (1 to 50, default 15)\n"
           "    [--seconds S]       the animation's length (0.5 to 120, default 8)\n"
           "  --help              this text\n";
}

// A variable that is set but empty counts as unset. Otherwise an empty XDG_DATA_HOME would give
// the relative path "marbletint", and the saves would depend on the folder the program was started
// from.
std::filesystem::path CommandLine::DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0')
        return std::filesystem::path(xdg) / "marbletint";
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return std::filesystem::path(home) / ".local" / "share" / "marbletint";
    return std::filesystem::current_path() / "marbletint-data";
}

// Reads the arguments from left to right and stops at the first mistake. A repeated option
// overwrites its earlier value. Rules that involve several options wait until after the loop, so
// the order on the command line does not matter. --help only sets a flag, so a mistake elsewhere
// on the line is still reported as an error.
std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    bool sizeOrFps = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Steps i past the value, so the loop does not read it as an option. The next argument is
        // taken whatever it looks like: "--seconds -1" reaches the range check and gets its
        // message. The reference a was bound before the step, so messages still name the option.
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        // An empty value would otherwise read as the option not given, and the run would go on
        // doing something else without a word.
        auto nonEmptyValue = [&](const char* what) -> const std::string* {
            const std::string* v = value(what);
            if (v != nullptr && v->empty()) {
                error = a + " needs " + what + ", not an empty text";
                return nullptr;
            }
            return v;
        };
        if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--seconds") {
            const std::string* v = value("a number of seconds");
            double s = 0;
            if (v == nullptr) return std::nullopt;
            // The finite check in ParseDouble matters here, since NaN would pass the test for less
            // than 0.
            if (!ParseDouble(*v, s) || s < 0) {
                error = "--seconds takes a number of seconds of at least 0, not '" + *v + "'";
                return std::nullopt;
            }
            cl.seconds = s;
        } else if (a == "--frames") {
            const std::string* v = value("a number of frames");
            long n = 0;
            if (v == nullptr) return std::nullopt;
            if (!ParseWhole(*v, n) || n < 0) {
                error = "--frames takes a whole number of at least 0, not '" + *v + "'";
                return std::nullopt;
            }
            cl.frames = n;
        } else if (a == "--data-dir") {
            const std::string* v = value("a folder");
            if (v == nullptr) return std::nullopt;
            // An empty folder would look like no --data-dir at all, and the default below would
            // silently take its place.
            if (v->empty()) {
                error = "--data-dir needs a folder";
                return std::nullopt;
            }
            cl.dataDir = *v;
        } else if (a == "--script") {
            const std::string* v = nonEmptyValue("a file");
            if (v == nullptr) return std::nullopt;
            cl.script = *v;
        } else if (a == "--autoplay") {
            const std::string* v = nonEmptyValue("a model name");
            if (v == nullptr) return std::nullopt;
            cl.autoplay = *v;
        } else if (a == "--catalogue") {
            cl.catalogue = true;
        } else if (a == "--offline") {
            cl.offline = true;
        } else if (a == "--remote-config") {
            const std::string* v = nonEmptyValue("a file");
            if (v == nullptr) return std::nullopt;
            cl.remoteConfig = *v;
        } else if (a == "--import") {
            const std::string* v = value("a .vox or picture file");
            if (v == nullptr) return std::nullopt;
            cl.importFile = *v;
        } else if (a == "--from-notification") {
            cl.fromNotification = true;
        } else if (a == "--no-ads") {
            cl.noAds = true;
        } else if (a == "--window") {
            const std::string* v = value("a size like 720x1280");
            if (v == nullptr) return std::nullopt;
            const auto x = v->find('x');
            int w = 0, h = 0;
            // The text is split at the first x: "720x1280" gives 720 and 1280, while "720x1280x2"
            // leaves "1280x2" for the height, which is not a whole number. The npos test must come
            // first, because npos + 1 wraps to 0 and would make the second substr start at the
            // beginning.
            if (x == std::string::npos || !ParseWhole(v->substr(0, x), w) || !ParseWhole(v->substr(x + 1), h) ||
                w < 64 || h < 64 || w > 8192 || h > 8192) {
                error = "--window takes a size like 720x1280 (64 to 8192 each way), not '" + *v + "'";
                return std::nullopt;
            }
            cl.windowWidth = w;
            cl.windowHeight = h;
        } else if (a == "--screenshot") {
            const std::string* v = nonEmptyValue("a file");
            if (v == nullptr) return std::nullopt;
            cl.screenshot = *v;
        } else if (a == "--seed") {
            const std::string* v = value("a number");
            unsigned n = 0;
            if (v == nullptr) return std::nullopt;
            // With n unsigned, a negative seed or one beyond its range is refused and never wraps
            // to some other seed.
            if (!ParseWhole(*v, n)) {
                error = "--seed takes a whole number, not '" + *v + "'";
                return std::nullopt;
            }
            cl.seed = n;
        } else if (a == "--timelapse") {
            const std::string* v = value("a model name");
            if (v == nullptr) return std::nullopt;
            if (v->empty()) {
                error = "--timelapse needs a model name";
                return std::nullopt;
            }
            cl.timelapse = *v;
        } else if (a == "--out") {
            const std::string* v = value("a file");
            if (v == nullptr) return std::nullopt;
            cl.timelapseOut = *v;
        } else if (a == "--size" || a == "--fps") {
            // The two options share one branch; this flag picks the message, the limits and the
            // field that is written.
            const bool size = a == "--size";
            const std::string* v = value(size ? "a number of pixels" : "a number of frames per second");
            int n = 0;
            if (v == nullptr) return std::nullopt;
            if (!ParseWhole(*v, n) || n < (size ? 16 : 1) || n > (size ? 2048 : 50)) {
                error =
                    a + (size ? " takes 16 to 2048 pixels" : " takes 1 to 50 frames per second") + ", not '" + *v + "'";
                return std::nullopt;
            }
            (size ? cl.timelapseSize : cl.timelapseFps) = n;
            // Set even when the value equals the default, so "--fps 15" without --timelapse is
            // still reported as out of place.
            sizeOrFps = true;
        } else {
            error = "unknown argument '" + a + "'";
            return std::nullopt;
        }
    }
    if (cl.headless && !cl.screenshot.empty()) {
        error = "--screenshot needs the window: it cannot go with --headless";
        return std::nullopt;
    }
    // No failing path above gets this far, so error still holds what the caller passed in, which
    // has to be empty text.
    if (!CheckTimelapse(cl, sizeOrFps, error)) return std::nullopt;
    // Filled in last, so the environment is consulted only when no folder was given.
    if (cl.dataDir.empty()) cl.dataDir = DefaultDataDir();
    return cl;
}

} // namespace mt
