// Social-network start-up and activations written to the local event log.
#include "platform/local/LocalSocialNetwork.h"

#include "platform/local/EventLog.h"
#include "platform/local/MainThreadQueue.h"

namespace platform {

// Init stores the hide handler at once, but completes in a task posted to the main-thread queue.
// That task sets the flag before calling back, so the callback finds IsInitialized() true. Either
// handler may be empty.
void LocalSocialNetwork::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) {
    onHideUnity_ = std::move(onHideUnity);
    MainThreadQueue::Current().Post(alive_, [this, done = std::move(onInitComplete)] {
        initialized_ = true;
        if (done) done();
    });
}

void LocalSocialNetwork::ActivateApp() { log_.Append("social_network", "activate_app"); }

void LocalSocialNetwork::SetGameShown(bool shown) {
    if (onHideUnity_) onHideUnity_(shown);
}

} // namespace platform
