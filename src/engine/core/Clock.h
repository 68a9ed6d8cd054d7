// The game clock: scaled game time, frame delta, unscaled time, time scale and frame-rate settings.
#pragma once

#include <cstdint>

namespace engine {

// Frame steps add up with rounding and waits are given in float seconds: a deadline this close
// counts as reached, so 48 steps of 1/60 s are the 0.8 s a routine asked for.
inline constexpr double kTimeEpsilon = 1e-5;

class Clock {
public:
    // Advances one frame by the given real (unscaled) seconds.
    void Advance(double unscaledDelta);

    double Now() const { return time_; } // scaled seconds since start
    float DeltaTime() const { return static_cast<float>(delta_); }
    double UnscaledTime() const { return unscaledTime_; } // real seconds since start
    float UnscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    std::int64_t FrameCount() const { return frameCount_; }

    int TargetFrameRate() const { return targetFrameRate_; } // -1: as fast as the platform goes
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int VSyncCount() const { return vSyncCount_; }
    void SetVSyncCount(int count) { vSyncCount_ = count; }

private:
    double time_ = 0.0;
    double delta_ = 0.0;
    double unscaledTime_ = 0.0;
    double unscaledDelta_ = 0.0;
    float timeScale_ = 1.0f;
    std::int64_t frameCount_ = 0;
    int targetFrameRate_ = -1;
    int vSyncCount_ = 1;
};

} // namespace engine
