// Easing curves: every curve runs from 0 to 1, and the usual reference values hold.
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

using engine::Ease;
using engine::EvaluateEase;

namespace {

TEST(TweenEaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enumerators by number, so the curves from Linear to InOutElastic are covered; one
    // declared after InOutElastic needs this bound moved.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutElastic); ++e) {
        const auto ease = static_cast<Ease>(e);
        EXPECT_NEAR(EvaluateEase(ease, 0.0f), 0.0f, 1e-6f) << "ease " << e;
        EXPECT_NEAR(EvaluateEase(ease, 1.0f), 1.0f, 1e-6f) << "ease " << e;
    }
}

TEST(TweenEaseTest, CurvesHaveTheirReferenceValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // InOutQuad is 2t^2 in its first half, so 0.25 gives 0.125, and the mirrored second half gives
    // 1 - 0.125 = 0.875 at 0.75. The Back and Elastic rows go below 0 or above 1 on purpose: these
    // curves overshoot between their ends.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},         {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InOutQuad, 0.75f, 0.875f},    {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutCubic, 0.25f, 0.0625f},  {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InOutSine, 0.5f, 0.5f},      {Ease::InBack, 0.5f, -0.0876975f},   {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::OutElastic, 0.5f, 1.015625f}, {Ease::InOutElastic, 0.5f, 0.5f},
        {Ease::InOutBack, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f)
            << "ease " << static_cast<int>(c.ease) << " at " << c.t;
    }
}

} // namespace
