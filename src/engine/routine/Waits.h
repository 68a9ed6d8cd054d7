// The things a timed routine can wait for. Each is a plain description; the routine's own frame
// holds the deadline, so one wait object can be shared by any number of routines at once.
#pragma once

#include <functional>

namespace engine {

// What a suspended routine waits for, as its runner keeps it (Running: not waiting at all).
enum class WaitKind { Running, NextFrame, EndOfFrame, Seconds, RealSeconds, Until, While };

struct WaitForSeconds { // seconds of game time (scaled; stalls while the time scale is 0)
    float seconds = 0.0f;
};
struct WaitForSecondsRealtime { // real seconds, unaffected by the time scale
    float seconds = 0.0f;
};
struct WaitForEndOfFrame {}; // after this frame's updates, routines, tweens and drawing
struct WaitForNextFrame {};  // resume on the next frame, after its updates
struct WaitUntil {           // checked once a frame, after the updates
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};

} // namespace engine
