// The F9 key switches the local network reachability on and off while playing.
#pragma once

#include "engine/scene/FrameSystem.h"

namespace platform {

// A per-world system read after the frame's input is in, so the no-connection panel and the
// services can be tried without pulling a cable.
class ReachabilityKey : public engine::FrameSystem {
public:
    explicit ReachabilityKey(engine::World&) {}
    void Step(engine::FramePhase phase) override;
};

} // namespace platform
