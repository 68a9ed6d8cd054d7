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
//
// Tuned against overshoot: a trackpad sends a stream of fractions of a notch, and goes on
// sending after the fingers leave it (kinetic scrolling). Fractions count for less than whole
// notches (kFineShare), and the aim never runs more than kMaxLead ahead of the fingers, so the
// zoom stops at most that far (a few degrees) after the scrolling does.
class WheelPinch {
public:
    static constexpr std::int64_t kDevice = -100;
    static constexpr float kStartDistance = 200.0f;
    static constexpr float kPixelsPerNotch = 25.0f; // 2.5 degrees of zoom at the pinch's 0.1 degree a pixel
    static constexpr float kFineShare = 0.5f;       // a fraction of a notch counts half
    static constexpr float kMaxLead = 50.0f;        // the aim's furthest reach ahead of the fingers
    static constexpr float kPixelsPerFrame = 8.0f;
    static constexpr double kLiftAfterSeconds = 0.15;

    explicit WheelPinch(FingerTable& fingers) : fingers_(fingers) {}

    // A wheel turn at the pointer (window pixels, origin top left), at real time now.
    void Wheel(float notches, glm::vec2 pointer, double now, engine::IInputFeed& feed);
    // Once a frame: move the fingers, or lift them when the pinch is over.
    void Step(double now, engine::IInputFeed& feed);
    // The fingers were lost with every other one: the pinch is over without lifting them.
    void Cancel() { active_ = false; }
    bool Active() const { return active_; }
    float Distance() const { return distance_; } // between the two fingers now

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
