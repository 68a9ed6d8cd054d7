// The few calls the game makes into the operating system: the Wi-Fi settings screen and a short toast.
#pragma once

#include "platform/Installable.h"

#include <string>

namespace platform {

class OsBridge : public Installable<OsBridge> {
public:
    OsBridge() = default;
    virtual ~OsBridge() = default;

    // Opens the system's network settings; throws std::runtime_error when starting them fails.
    virtual void OpenWifiSettings() = 0;
    // A short message over the game that goes away by itself.
    virtual void ShowToast(const std::string& message) = 0;
};

} // namespace platform
