// A per-world service stepped by the frame loop at a fixed phase (tweens, input, physics, drawing).
#pragma once

namespace engine {

class World;

enum class FramePhase {
    BeforeUpdate,   // input sampled, contacts gathered: what the frame's updates read
    AfterRoutines,  // after the updates and the routines: tweens
    Render,         // after LateUpdate: drawing
};

class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void Step(FramePhase phase) = 0;
};

} // namespace engine
