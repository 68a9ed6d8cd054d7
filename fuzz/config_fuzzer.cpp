// libFuzzer entry point for the readers of the outside configuration files: deployment settings,
// the ad network's settings, the remote-configuration server file and the notification schedule.
// The first byte picks the reader, the rest is the file; each must read it or refuse it, never crash.
#include "engine/core/Log.h"
#include "platform/Settings.h"
#include "platform/local/AdNetworkConfig.h"
#include "platform/local/LocalNotifications.h"
#include "platform/local/LocalRemoteConfig.h"

#include "FuzzFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::Get().set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto file = fuzz::WriteInput("config.json", data + 1, size - 1);
    switch (data[0] % 4) {
    case 0: {
        const platform::Settings settings = platform::Settings::Load(file);
        if (!platform::Settings::IsSdkKey(settings.maxSdkKey)) fuzz::Fail("a settings value of the wrong shape");
        break;
    }
    case 1: {
        const platform::AdNetworkConfig config = platform::AdNetworkConfig::Load(file);
        if (!(config.fillRate >= 0.0 && config.fillRate <= 1.0)) fuzz::Fail("a fill rate out of its range");
        break;
    }
    case 2: {
        const auto read = platform::LocalRemoteConfig::ReadServer(file);
        if (!read.error.empty() && !read.values.empty()) fuzz::Fail("values kept from a refused file");
        break;
    }
    default: {
        const platform::LocalNotifications schedule(file, fuzz::ScratchFolder() / "icons", false);
        for (const auto& n : schedule.Scheduled())
            if (n.smallIcon.size() > 64) fuzz::Fail("an icon name past its bound");
        break;
    }
    }
    return 0;
}
