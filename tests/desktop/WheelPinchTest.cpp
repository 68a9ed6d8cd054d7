// Wheel and trackpad scrolling as a pinch: the step of a notch, and a trackpad's stream and kinetic tail kept from
// overshooting.
#include "platform/desktop/WheelPinch.h"

#include "engine/input/IInputFeed.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using platform::WheelPinch;

// Keeps only what the pinch does: how far apart its two fingers are.
class SpreadFeed : public engine::IInputFeed {
public:
    void PointerDown(int, glm::vec2) override {}
    void PointerUp(int, glm::vec2) override {}
    void PointerMove(glm::vec2) override {}
    void FingerDown(int id, glm::vec2 at) override { Place(id, at); }
    void FingerMove(int id, glm::vec2 at) override { Place(id, at); }
    void FingerUp(int id, glm::vec2 at) override { Place(id, at); }
    void CancelFingers() override {}
    void Wheel(float) override {}
    void Key(engine::Key, bool) override {}
    void PadButton(engine::PadButton, bool) override {}
    void PadAxis(engine::PadAxis, float) override {}
    void SetScreenSize(int, int) override {}
    float Spread() const { return std::abs(x_[1] - x_[0]); }

private:
    void Place(int id, glm::vec2 at) { x_[id % 2] = at.x; }
    float x_[2] = {0.0f, 0.0f};
};

constexpr double kFrame = 1.0 / 60.0;

struct PinchRun {
    platform::FingerTable fingers;
    WheelPinch pinch{fingers};
    SpreadFeed feed;
    double now = 0.0;
    void Frame() {
        now += kFrame;
        pinch.Step(now, feed);
    }
    // Until the fingers are lifted; how much the spread changed meanwhile.
    float Settle() {
        const float from = pinch.Distance();
        for (int i = 0; i < 600 && pinch.Active(); ++i)
            Frame();
        return pinch.Distance() - from;
    }
};

TEST(WheelPinchTest, AWheelNotchIsOneSteadyStepEitherWay) {
    struct Case {
        float notches;
        float change;
    };
    for (const Case c : {Case{1.0f, WheelPinch::kPixelsPerNotch}, Case{-1.0f, -WheelPinch::kPixelsPerNotch},
                         Case{2.0f, 2.0f * WheelPinch::kPixelsPerNotch}}) {
        SCOPED_TRACE(c.notches);
        PinchRun run;
        run.pinch.Wheel(c.notches, {360.0f, 640.0f}, run.now, run.feed);
        EXPECT_FLOAT_EQ(run.Settle(), c.change);
        EXPECT_FALSE(run.pinch.Active()) << "lifted once there";
    }
}

TEST(WheelPinchTest, ATrackpadStreamCountsHalfAndStopsSoonAfterTheScrollingDoes) {
    PinchRun run;
    // Half a second of fine scrolling, two fractions a frame, then the kinetic tail goes quiet.
    float sent = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        for (int i = 0; i < 2; ++i) {
            run.pinch.Wheel(0.4f, {360.0f, 640.0f}, run.now, run.feed);
            sent += 0.4f;
        }
        run.Frame();
    }
    const float during = run.feed.Spread() - WheelPinch::kStartDistance;
    const float after = run.Settle();
    EXPECT_LE(after, WheelPinch::kMaxLead) << "the zoom stops within a few degrees of the scrolling";
    EXPECT_LE(during + after, sent * WheelPinch::kPixelsPerNotch * WheelPinch::kFineShare + 1e-3f);
    EXPECT_GT(during + after, 0.0f);
    // In degrees of field of view (0.1 a pixel): the whole flick zooms well short of the 50-degree range.
    EXPECT_LT((during + after) * 0.1f, 30.0f);
}

} // namespace
