// A tween's run: delay, start capture, loops and the end.
#include "engine/tween/Tween.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace engine {

namespace {
// Frame deltas arrive as floats; without a little slack a tween due exactly on a frame
// boundary would finish one frame late.
constexpr double kSlack = 1e-6;
} // namespace

// Assigning a fresh Tween also resets the serial to 0, so the caller has to set serial and
// firstStep after this call.
void Tween::Begin(std::unique_ptr<TweenValue> value, ObjectId tweenTarget, float tweenDuration) {
    *this = Tween{};
    value_ = std::move(value);
    target = tweenTarget;
    duration = tweenDuration < 0.0f ? 0.0f : tweenDuration;
}

void Tween::Clear() {
    value_.reset();
    onComplete = nullptr;
    onUpdate = nullptr;
    id.clear();
}

Tween::Progress Tween::Advance(double seconds) {
    if (!delayDone_) {
        delayElapsed_ += seconds;
        if (delayElapsed_ + kSlack < delay) return Progress::Waiting;
        delayDone_ = true;
        // With a delay of 0.5, 0.4 already waited and a step of 0.2, 0.1 is played now. The max
        // covers a delay that ended within the slack, where the difference is slightly negative.
        seconds = std::max(0.0, delayElapsed_ - delay);
        // A rewound tween keeps its first capture; capturing again would add a relative end value
        // twice.
        if (!captured_) Capture();
    }
    elapsed_ += seconds;
    if (!InfiniteLoops() && elapsed_ + kSlack >= TotalDuration()) {
        GoToEnd();
        return Progress::Finished;
    }
    ApplyAt(elapsed_);
    return Progress::Running;
}

void Tween::Rewind() {
    delayElapsed_ = 0.0;
    elapsed_ = 0.0;
    delayDone_ = false;
    paused = false;
    if (captured_) value_->Apply(0.0f, ease);
}

void Tween::GoToEnd() {
    if (!captured_) Capture();
    // Two yoyo loops go out and back, so the run ends at position 0; three end at 1.
    const bool endsBackwards = loopType == LoopType::Yoyo && loops % 2 == 0;
    value_->Apply(endsBackwards ? 0.0f : 1.0f, ease);
}

void Tween::Capture() {
    captured_ = true;
    value_->Capture(relative);
}

void Tween::ApplyAt(double elapsed) {
    // Only a tween that loops for ever gets here with no duration, as others have finished in
    // Advance; it holds the end value and avoids dividing by zero.
    if (duration <= 0.0f) {
        value_->Apply(1.0f, ease);
        return;
    }
    const double cycles = elapsed / duration;
    const double loop = std::floor(cycles);
    auto position = static_cast<float>(cycles - loop);
    // Odd loops run backwards: duration 2 and elapsed 2.5 give loop 1 at 0.25, which is played as
    // 0.75.
    const bool backwards = loopType == LoopType::Yoyo && (static_cast<std::int64_t>(loop) & 1) != 0;
    if (backwards) position = 1.0f - position;
    value_->Apply(position, ease);
}

} // namespace engine
