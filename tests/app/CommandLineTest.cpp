// The command line as a table: each argument list gives its values, or the message it is refused with.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <functional>

using mt::CommandLine;

namespace {

// Checks CommandLine::Parse against two tables, one of argument lists it accepts and one of lists
// it refuses, and then the choice of the default data folder. Parse gives back an optional and
// fills an error string: an accepted list must leave the string empty, and a refused one must give
// no value and the exact message. The folder test changes the process's environment and puts it
// back.
struct Accepted {
    std::vector<std::string> args;
    std::function<bool(const CommandLine&)> holds;
    const char* what;
};

TEST(CommandLineTest, AcceptedArgumentsSetTheirValues) {
    // Each row's predicate looks only at the fields its arguments are meant to set, so a new
    // option needs a row here but no change to the others.
    const std::vector<Accepted> table = {
        {{},
         [](const CommandLine& c) {
             // Seconds and frames are optionals, so "not given" differs from 0, which the
             // "--seconds 0" row expects as a real value.
             return !c.headless && !c.seconds && !c.frames && c.windowWidth == 720 && c.windowHeight == 1280 &&
                    !c.dataDir.empty();
         },
         "no arguments: a window of 720x1280 and the default data folder"},
        {{"--headless"}, [](const CommandLine& c) { return c.headless; }, "--headless"},
        {{"--seconds", "2.5"}, [](const CommandLine& c) { return c.seconds == 2.5; }, "--seconds"},
        {{"--seconds", "0"}, [](const CommandLine& c) { return c.seconds == 0.0; }, "--seconds 0"},
        {{"--frames", "30"}, [](const CommandLine& c) { return c.frames == 30L; }, "--frames"},
        {{"--data-dir", "/tmp/d"}, [](const CommandLine& c) { return c.dataDir == "/tmp/d"; }, "--data-dir"},
        {{"--script", "s.jsonl"}, [](const CommandLine& c) { return c.script == "s.jsonl"; }, "--script"},
        {{"--seed", "42"}, [](const CommandLine& c) { return c.seed == 42u; }, "--seed"},
        {{"--autoplay", "Heart"}, [](const CommandLine& c) { return c.autoplay == "Heart"; }, "--autoplay"},
        {{"--catalogue", "--offline", "--from-notification"},
         [](const CommandLine& c) { return c.catalogue && c.offline && c.fromNotification; },
         "flags together"},
        {{"--remote-config", "rc.json"},
         [](const CommandLine& c) { return c.remoteConfig == "rc.json"; },
         "--remote-config"},
        {{"--window", "64x8192"},
         [](const CommandLine& c) { return c.windowWidth == 64 && c.windowHeight == 8192; },
         "--window at its bounds"},
        {{"--screenshot", "out.png", "--frames", "3"},
         [](const CommandLine& c) { return c.screenshot == "out.png" && c.frames == 3L; },
         "--screenshot"},
        {{"--help"}, [](const CommandLine& c) { return c.help; }, "--help"},
        {{"-h"}, [](const CommandLine& c) { return c.help; }, "-h"},
    };
    for (const Accepted& row : table) {
        // Adds the row's label to any failure below, since the line number is the same for every
        // row.
        SCOPED_TRACE(row.what);
        std::string error;
        const std::optional<CommandLine> parsed = CommandLine::Parse(row.args, error);
        // Fatal, because the next line dereferences the result; the rows after a failed one are
        // then not tried.
        ASSERT_TRUE(parsed.has_value()) << error;
        EXPECT_TRUE(row.holds(*parsed));
        EXPECT_EQ(error, "");
    }
}

// The message is compared whole, so rewording one in the parser means changing its row as well.
struct Refused {
    std::vector<std::string> args;
    std::string message;
};

TEST(CommandLineTest, BadArgumentsAreRefusedWithAMessageThatNamesThem) {
    // A missing value and a bad value have different messages. The window sizes 63 and 8193 lie
    // one step outside the range whose ends, 64 and 8192, the accepted table uses. "inf" is
    // covered because usual number parsing reads it as a valid double, and 99999999999 because it
    // is more than 32 bits can hold. In the last row each option is fine alone and only the pair
    // is refused.
    const std::vector<Refused> table = {
        {{"--bogus"}, "unknown argument '--bogus'"},
        {{"headless"}, "unknown argument 'headless'"},
        {{"--seconds"}, "--seconds needs a number of seconds"},
        {{"--seconds", "-1"}, "--seconds takes a number of seconds of at least 0, not '-1'"},
        {{"--seconds", "abc"}, "--seconds takes a number of seconds of at least 0, not 'abc'"},
        {{"--seconds", "inf"}, "--seconds takes a number of seconds of at least 0, not 'inf'"},
        {{"--frames", "1.5"}, "--frames takes a whole number of at least 0, not '1.5'"},
        {{"--frames", "-3"}, "--frames takes a whole number of at least 0, not '-3'"},
        {{"--frames"}, "--frames needs a number of frames"},
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--data-dir"}, "--data-dir needs a folder"},
        {{"--script"}, "--script needs a file"},
        {{"--autoplay"}, "--autoplay needs a model name"},
        {{"--seed", "-1"}, "--seed takes a whole number, not '-1'"},
        {{"--seed", "99999999999"}, "--seed takes a whole number, not '99999999999'"},
        {{"--window", "720"}, "--window takes a size like 720x1280 (64 to 8192 each way), not '720'"},
        {{"--window", "63x1280"}, "--window takes a size like 720x1280 (64 to 8192 each way), not '63x1280'"},
        {{"--window", "720x8193"}, "--window takes a size like 720x1280 (64 to 8192 each way), not '720x8193'"},
        {{"--window", "axb"}, "--window takes a size like 720x1280 (64 to 8192 each way), not 'axb'"},
        {{"--headless", "--screenshot", "a.png"}, "--screenshot needs the window: it cannot go with --headless"},
    };
    for (const Refused& row : table) {
        std::string error;
        const std::optional<CommandLine> parsed = CommandLine::Parse(row.args, error);
        // Not fatal, so one wrong row does not hide the rest; the expected message printed with
        // the failure tells which row it was.
        EXPECT_FALSE(parsed.has_value()) << row.message;
        EXPECT_EQ(error, row.message);
    }
}

TEST(CommandLineTest, DefaultDataFolderFollowsXdgThenHome) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Copied into a string because the pointer from getenv may no longer be valid after the setenv
    // calls below.
    const std::string savedXdg = xdg ? xdg : "";
    setenv("XDG_DATA_HOME", "/x/data", 1);
    EXPECT_EQ(CommandLine::DefaultDataDir(), std::filesystem::path("/x/data/marbletint"));
    setenv("XDG_DATA_HOME", "", 1);
    const char* home = std::getenv("HOME");
    // Without a HOME there is no path to compare with, so the fallback is checked only where one
    // is set.
    if (home != nullptr && *home != '\0') {
        EXPECT_EQ(CommandLine::DefaultDataDir(), std::filesystem::path(home) / ".local" / "share" / "marbletint");
    }
    // The environment belongs to the whole process, so later tests would see the change. A
    // variable that was not set is removed again, not left set to nothing. The checks above are
    // EXPECTs, so a failed one still reaches this step.
    if (xdg) {
        setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

} // namespace
