// A per-world service stepped by the frame loop at a fixed phase (tweens, input, physics, drawing).
#pragma once

#include "engine/scene/WorldService.h"

namespace engine {

class World;

enum class FramePhase {
    BeforeUpdate,  // input sampled, contacts gathered: what the frame's updates read
    AfterRoutines, // after the updates and the routines: tweens
    Render,        // after LateUpdate: drawing
};

// Steps run in the order the systems were made, each phase in turn (see World::Step).
class FrameSystem : public WorldService {
public:
    virtual void Step(FramePhase phase) = 0;
};

} // namespace engine
