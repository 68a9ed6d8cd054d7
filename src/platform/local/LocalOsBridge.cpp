// Starting the network settings program and showing toasts.
#include "platform/local/LocalOsBridge.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "platform/local/LocalUi.h"
#include "platform/local/MainThreadQueue.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

// Runs the first usable network settings program as a child process, and shows toasts as UI
// objects that a delayed main-thread task removes. The program list is fixed when the bridge is
// made, but each request checks it again for a program that can be executed.
extern char** environ;

namespace platform {

namespace {

constexpr int kToastSortingOrder = 1100;

// List order is preference order. An empty command is skipped before front() is touched. The
// result points into the given vector, so it holds only while that vector is unchanged.
const LocalOsBridge::Command* FirstInstalled(const std::vector<LocalOsBridge::Command>& programs) {
    for (const LocalOsBridge::Command& command : programs)
        if (!command.empty() && ::access(command.front().c_str(), X_OK) == 0) return &command;
    return nullptr;
}

void Spawn(const LocalOsBridge::Command& command) {
    // These pointers borrow the command's own strings, so the command must outlive the spawn call.
    std::vector<char*> argv;
    for (const std::string& arg : command)
        argv.push_back(const_cast<char*>(arg.c_str()));
    // The argument array has to end in a null pointer, which is how its length is found.
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn does no PATH search, so programs need full paths. It returns the error number
    // instead of setting errno, hence strerror(error).
    const int error = ::posix_spawn(&pid, argv.front(), nullptr, nullptr, argv.data(), environ);
    if (error != 0) throw std::runtime_error(std::string("cannot start the network settings: ") + std::strerror(error));
    // Reaped in the background so the finished program leaves no zombie behind.
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
}

} // namespace

std::vector<LocalOsBridge::Command> LocalOsBridge::DesktopSettingsPrograms() {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) return {};
    return {{"/usr/bin/nm-connection-editor"},
            {"/usr/bin/gnome-control-center", "wifi"},
            {"/usr/bin/systemsettings", "kcm_networkmanagement"}};
}

void LocalOsBridge::OpenWifiSettings() {
    const Command* command = FirstInstalled(programs_);
    if (command == nullptr) {
        engine::Log::Info("No network settings program on this machine: reconnect through the system's own settings");
        return;
    }
    engine::Log::Info("Opening the network settings ({})", command->front());
    Spawn(*command);
}

void LocalOsBridge::ShowToast(const std::string& message) {
    engine::GameObject* root = LocalUi::Screen(kToastObject, kToastSortingOrder);
    engine::GameObject& strip =
        LocalUi::Panel(*root, "ToastStrip", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 200.0f}, {620.0f, 80.0f}},
                       {0.1f, 0.1f, 0.1f, 0.85f})
            ->GetGameObject();
    strip.GetComponent<engine::Image>()->SetRaycastTarget(false);
    LocalUi::Label(strip, "ToastText", UiPlace::Fill(), message, 26);
    // The delayed task holds a handle, not the raw pointer, because the toast may already be gone
    // when the two seconds are up.
    engine::Handle<engine::GameObject> toast(root);
    MainThreadQueue::Current().PostAfter(kToastSeconds, alive_, [toast] {
        if (engine::GameObject* t = toast.Get()) engine::GameObject::Destroy(t);
    });
}

} // namespace platform
