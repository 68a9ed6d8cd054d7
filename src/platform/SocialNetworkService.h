// The social-network service: initialised once, then told that the app was activated.
#pragma once

#include "platform/Installable.h"

#include <functional>

namespace platform {

class SocialNetworkService : public Installable<SocialNetworkService> {
public:
    SocialNetworkService() = default;
    virtual ~SocialNetworkService() = default;

    virtual bool IsInitialized() const = 0;
    // onInitComplete runs on the main thread once the attempt ends (initialised or not);
    // onHideUnity(isGameShown) whenever the service covers the game or uncovers it.
    virtual void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHideUnity) = 0;
    virtual void ActivateApp() = 0;
};

} // namespace platform
