// What a tween animates: it reads its start from the target and writes the value for a position.
#pragma once

#include "engine/tween/Ease.h"

namespace engine {

// A tween owns one value. Values reach their target through handles resolved on every call, never
// raw pointers: the tween stops calling them once its target is gone, but user code running in
// the same frame may destroy the target first.
class TweenValue {
public:
    virtual ~TweenValue() = default;
    // Called once, when the tween starts (after its delay): reads the start value; a relative
    // tween's end value is an offset from that start.
    virtual void Capture(bool relative) = 0;
    // Writes the value at a position of one loop (0 = start, 1 = end), before easing.
    virtual void Apply(float position, Ease ease) = 0;
};

} // namespace engine
