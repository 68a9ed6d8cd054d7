// The game clock's frame step.
#include "engine/core/Clock.h"

namespace engine {

void Clock::Advance(double unscaledDelta) {
    if (unscaledDelta < 0.0) unscaledDelta = 0.0;
    unscaledDelta_ = unscaledDelta;
    unscaledTime_ += unscaledDelta;
    delta_ = unscaledDelta * timeScale_;
    time_ += delta_;
    ++frameCount_;
}

} // namespace engine
