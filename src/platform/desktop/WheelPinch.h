// A two-finger pinch made from mouse-wheel turns, so the desktop zooms the way a phone does.
#pragma once

#include "platform/desktop/FingerTable.h"

#include <glm/vec2.hpp>

namespace engine {
class IInputFeed;
}

namespace platform {

// The first notch puts two fingers down either side of the pointer; each notch moves the
// distance they aim for (away from the user spreads them: zoom in), and every frame they close
// in on it by a few pixels, so the game sees a steady pinch. A short while after the last notch
// and once they have arrived, both are lifted. The fingers live in the shared finger table
// under a device id of their own.
class WheelPinch {
public:
    static constexpr std::int64_t kDevice = -100;
    static constexpr float kStartDistance = 200.0f;
    static constexpr float kPixelsPerNotch = 30.0f;
    static constexpr float kPixelsPerFrame = 10.0f;
    static constexpr double kLiftAfterSeconds = 0.15;

    explicit WheelPinch(FingerTable& fingers) : fingers_(fingers) {}

    // A wheel turn at the pointer (window pixels, origin top left), at real time now.
    void Wheel(float notches, glm::vec2 pointer, double now, engine::IInputFeed& feed);
    // Once a frame: move the fingers, or lift them when the pinch is over.
    void Step(double now, engine::IInputFeed& feed);
    // The fingers were lost with every other one: the pinch is over without lifting them.
    void Cancel() { active_ = false; }

private:
    void Place(engine::IInputFeed& feed, bool down);
    glm::vec2 Offset() const { return {distance_ * 0.5f, 0.0f}; }

    FingerTable& fingers_;
    bool active_ = false;
    glm::vec2 centre_{0.0f};
    float distance_ = kStartDistance;
    float target_ = kStartDistance;
    double lastNotch_ = 0.0;
    int ids_[2] = {0, 0};
};

} // namespace platform
