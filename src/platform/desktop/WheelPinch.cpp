// Wheel notches into the finger movements of a pinch.
#include "platform/desktop/WheelPinch.h"

#include "engine/input/IInputFeed.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// Turns wheel notches into two made-up fingers on the input feed. Wheel puts them down at the
// first notch and moves target_; Step walks distance_ towards it and lifts both once they have
// arrived and the wheel has been quiet. They stay level, evenly either side of centre_, which is
// fixed when the pinch begins.
constexpr float kMinDistance = 20.0f;
constexpr float kMaxDistance = 4000.0f;
} // namespace

void WheelPinch::Wheel(float notches, glm::vec2 pointer, double now, engine::IInputFeed& feed) {
    if (!active_) {
        active_ = true;
        centre_ = pointer;
        distance_ = target_ = kStartDistance;
        ids_[0] = fingers_.Down(kDevice, 0);
        ids_[1] = fingers_.Down(kDevice, 1);
        Place(feed, true);
    }
    // Values like 1.5 count as fine too, and move the aim by 18.75 pixels.
    const bool fine = std::abs(notches) < 1.0f || std::abs(notches - std::round(notches)) > 0.01f;
    const float aim = target_ + notches * kPixelsPerNotch * (fine ? kFineShare : 1.0f);
    // From rest at 200, three notches ask for 275 and get 250.
    target_ = std::clamp(std::clamp(aim, distance_ - kMaxLead, distance_ + kMaxLead), kMinDistance, kMaxDistance);
    lastNotch_ = now;
}

void WheelPinch::Step(double now, engine::IInputFeed& feed) {
    if (!active_) return;
    const float gap = target_ - distance_;
    if (std::abs(gap) > 0.01f) {
        // A gap of 25 closes in steps of 8, 8, 8 and 1.
        distance_ += std::clamp(gap, -kPixelsPerFrame, kPixelsPerFrame);
        Place(feed, false);
        return;
    }
    if (now - lastNotch_ < kLiftAfterSeconds) return;
    feed.FingerUp(ids_[0], centre_ - Offset());
    feed.FingerUp(ids_[1], centre_ + Offset());
    fingers_.Up(kDevice, 0);
    fingers_.Up(kDevice, 1);
    active_ = false;
}

void WheelPinch::Place(engine::IInputFeed& feed, bool down) {
    if (down) {
        feed.FingerDown(ids_[0], centre_ - Offset());
        feed.FingerDown(ids_[1], centre_ + Offset());
        return;
    }
    feed.FingerMove(ids_[0], centre_ - Offset());
    feed.FingerMove(ids_[1], centre_ + Offset());
}

} // namespace platform
