// Plays through full-screen advertisements in unattended runs: presses each overlay's close button as a player would.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace platform {

class AdOverlay;

// Lives on a persistent object, so it rides through every scene load. An overlay is closed by its
// button on the frame after it first shows (it has been drawn by then); a rewarded one once its
// reward is earned, since a player who asked for the reward watches to the end.
class AdOverlayCloser : public engine::Component {
public:
    // Makes the closer on an object of its own, kept across scene loads.
    static AdOverlayCloser* Create();

    void Update() override;
    // How many overlays it has closed.
    int Closed() const { return closed_; }

private:
    engine::Handle<AdOverlay> seen_;
    int closed_ = 0;
};

} // namespace platform
