// The social-network service on this machine: initialises at the next frame, activations to events.jsonl.
#pragma once

#include "platform/SocialNetworkService.h"

#include <memory>

namespace platform {

class EventLog;

// It never covers the game by itself (covering sets the game's time scale to 0, which freezes
// every wait); SetGameShown lets a test cover and uncover it.
class LocalSocialNetwork : public SocialNetworkService {
public:
    explicit LocalSocialNetwork(EventLog& log) : log_(log) {}

    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHideUnity) override;
    void ActivateApp() override;

    // Raises the hide handler given to Init, as the service does when it covers the game.
    void SetGameShown(bool shown);

private:
    EventLog& log_;
    bool initialized_ = false;
    std::function<void(bool)> onHideUnity_;
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

} // namespace platform
