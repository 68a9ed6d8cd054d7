// Something each World has one of, made on first use and gone with its World (pool, resources, UI).
#pragma once

namespace engine {

// A service only lives with its World; one that also has work to do every frame is a
// FrameSystem, which the frame loop steps.
class WorldService {
public:
    virtual ~WorldService() = default;
};

} // namespace engine
