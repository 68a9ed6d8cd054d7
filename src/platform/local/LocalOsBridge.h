// The operating-system calls on this machine: the desktop's network settings and an in-game toast.
#pragma once

#include "platform/OsBridge.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

// The network settings program is the first of a fixed list of argument lists whose program
// exists; it is started directly (no shell, nothing of the game's text in its arguments). With
// none, a log line says how to reconnect. The toast is a label over the game for two seconds.
class LocalOsBridge : public OsBridge {
public:
    using Command = std::vector<std::string>;
    static constexpr const char* kToastObject = "Toast";
    static constexpr double kToastSeconds = 2.0;

    explicit LocalOsBridge(std::vector<Command> settingsPrograms) : programs_(std::move(settingsPrograms)) {}

    // The desktops' own network settings programs, or none when no display is there to show them.
    static std::vector<Command> DesktopSettingsPrograms();

    void OpenWifiSettings() override;
    void ShowToast(const std::string& message) override;

private:
    std::vector<Command> programs_;
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

} // namespace platform
