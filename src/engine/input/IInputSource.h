// Something that produces input events on its own clock (a script), polled at the start of each frame.
#pragma once

#include "engine/input/IInputFeed.h"

namespace engine {

// Polled by the InputSystem before it applies its queue, so what a source emits for a frame is
// visible in that same frame.
class IInputSource {
public:
    virtual ~IInputSource() = default;
    // now: game time (scaled seconds since start) of the frame being prepared.
    virtual void Poll(IInputFeed& feed, double now) = 0;
};

} // namespace engine
