// One tween: its settings, where it is in its run and the value it drives.
#pragma once

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenValue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

enum class LoopType {
    Restart, // each loop starts again from the start value
    Yoyo,    // every other loop plays backwards
};

// A record in the TweenEngine's storage. Game code reaches it through a TweenHandle; the settings
// are plain fields the handle writes, the run state is the tween's own.
class Tween {
public:
    enum class Progress { Waiting, Running, Finished };

    // Fresh defaults for a new tween in this slot.
    void Begin(std::unique_ptr<TweenValue> value, ObjectId target, float duration);
    // Lets go of the value and the callbacks, so what they hold is freed with the tween.
    void Clear();

    // Moves the tween on by `seconds`: waits out the delay, captures the start when the delay is
    // over (time left over from the delay is played at once), writes the value. Finished means
    // the end value has been written.
    Progress Advance(double seconds);
    // Back to the start value and the start of the delay.
    void Rewind();
    // Writes the end value of the last loop (capturing the start first if it has not started).
    void GoToEnd();

    bool TargetGone() const { return target && ObjectTable::Resolve(target) == nullptr; }
    bool InfiniteLoops() const { return loops < 0; }

    float duration = 0.0f;
    float delay = 0.0f;
    Ease ease = Ease::OutQuad;
    int loops = 1; // -1: for ever
    LoopType loopType = LoopType::Restart;
    bool relative = false;
    bool unscaledTime = false;
    bool paused = false;
    ObjectId target; // empty: the tween has no target and never ends by one going away
    std::string id;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;

    std::uint64_t serial = 0;    // 0 while the slot is free; every tween ever made has its own
    std::uint64_t firstStep = 0; // the engine step from which this tween moves

private:
    void Capture();
    void ApplyAt(double elapsed);
    double TotalDuration() const { return static_cast<double>(duration) * loops; }

    std::unique_ptr<TweenValue> value_;
    double delayElapsed_ = 0.0;
    double elapsed_ = 0.0; // since the delay ended, over all loops
    bool delayDone_ = false;
    bool captured_ = false;
};

} // namespace engine
