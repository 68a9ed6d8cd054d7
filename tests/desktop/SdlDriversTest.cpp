// Driver choice from what the machine shows: a sound server or card keeps sound real, only a bare machine gets silence.
#include "platform/desktop/SdlDrivers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

namespace {

using platform::SdlDrivers;

// Checks the choice of a sound driver over a table of described machines, then checks how the real
// machine is looked at. The choice takes a plain description, so these cases need no sound
// hardware: a card alone gives alsa, nothing at all gives dummy. The second test steers the look
// through environment variables and a temporary runtime folder, with a scope object putting each
// variable back.
TEST(SdlDriversTest, OnlyAMachineWithNothingToPlayOnIsSilenced) {
    struct Case {
        const char* what;
        SdlDrivers::Machine machine;
        std::string driver;
    };
    const std::vector<Case> cases = {
        {"a sound server", {true, true, false}, ""},
        {"a server and a card", {false, true, true}, ""},
        {"a card alone", {false, false, true}, "alsa"},
        {"nothing", {true, false, false}, "dummy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SdlDrivers::SoundDriverFor(c.machine), c.driver);
    }
}

// Sets an environment variable for the scope, and puts back what was there.
class EnvScope {
public:
    EnvScope(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied before the change, because setenv may invalidate the pointer getenv gave. A
        // variable that was not set leaves old_ empty and is unset again at the end.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~EnvScope() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
    // A copy would restore the variable a second time.
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the scope; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SdlDriversTest, ASoundServerIsFoundByItsSocketAndADisplayByItsVariable) {
    const std::filesystem::path runtime =
        std::filesystem::temp_directory_path() / ("mt-runtime-" + std::to_string(::getpid()));
    std::filesystem::remove_all(runtime);
    std::filesystem::create_directories(runtime / "pulse");
    const EnvScope xdg("XDG_RUNTIME_DIR", runtime.string());
    // Cleared so that the answer depends on the runtime folder alone.
    const EnvScope pulse("PULSE_SERVER", std::nullopt);
    const EnvScope x11("DISPLAY", std::nullopt);
    const EnvScope wayland("WAYLAND_DISPLAY", std::nullopt);
    EXPECT_FALSE(SdlDrivers::Look().soundServer) << "a folder without a server socket";
    EXPECT_FALSE(SdlDrivers::Look().display);
    // An ordinary file at the socket's path is enough for the look to report a server.
    std::ofstream(runtime / "pulse" / "native") << "";
    EXPECT_TRUE(SdlDrivers::Look().soundServer);
    {
        const EnvScope display("WAYLAND_DISPLAY", "wayland-0");
        EXPECT_TRUE(SdlDrivers::Look().display);
    }
    std::filesystem::remove_all(runtime);
    // A second scope on the same variable. Scopes end in reverse order, so this one puts the
    // temporary folder back first and xdg then restores the value from before the test.
    const EnvScope invalid("XDG_RUNTIME_DIR", (runtime / "gone").string());
    EXPECT_FALSE(SdlDrivers::Look().soundServer) << "an invalid runtime folder is no server";
}

} // namespace
