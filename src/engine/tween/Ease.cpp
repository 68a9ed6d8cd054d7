// The easing curves (the usual Penner formulas, written over t in [0, 1]).
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
// Turns a tween's linear progress into eased progress. EvaluateEase clamps t to [0, 1] and picks a
// curve by the Ease value; the helpers rely on that clamp. An Out curve is its In curve turned
// around, 1 - f(1 - t), and an InOut curve runs the first half at double speed and half height,
// then mirrors it, so the halves meet at 0.5. Nothing is stored between calls.
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f; // the classic 10% overshoot
// The larger factor makes up for the halved height in InOutBack, which would otherwise overshoot
// by only half as much.
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElasticPeriod = 2.0f * kPi / 3.0f; // a 0.3 period over the whole tween
// Used with 20t, so one wave takes 4.5 / 20 = 0.225 of the tween.
constexpr float kElasticInOutPeriod = 2.0f * kPi / 4.5f;

float Power(float t, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i)
        r *= t;
    return r;
}
float InPower(float t, int n) { return Power(t, n); }
float OutPower(float t, int n) { return 1.0f - Power(1.0f - t, n); }
float InOutPower(float t, int n) {
    // For n = 2, t = 0.25 gives 0.5 * 0.25 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875.
    return t < 0.5f ? 0.5f * Power(2.0f * t, n) : 1.0f - 0.5f * Power(2.0f - 2.0f * t, n);
}

// The formula alone would start at 2^-10, about 0.001, so 0 is returned outright; at t = 1 it
// reaches 1 by itself.
float InExpo(float t) { return t <= 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f); }
float OutExpo(float t) { return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t); }
float InOutExpo(float t) {
    if (t <= 0.0f || t >= 1.0f) return t;
    return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f) : 1.0f - 0.5f * std::exp2(10.0f - 20.0f * t);
}

// Negative until t is about 0.63: at t = 0.5 the result is about -0.088.
float InBack(float t) { return (kBack + 1.0f) * t * t * t - kBack * t * t; }
float OutBack(float t) { return 1.0f - InBack(1.0f - t); }
float InOutBack(float t) {
    const float u = 2.0f * t;
    if (t < 0.5f) return 0.5f * u * u * ((kBackInOut + 1.0f) * u - kBackInOut);
    // v runs from -1 to 0, so this half starts at 0.5 and ends at exactly 1.
    const float v = u - 2.0f;
    return 0.5f * (v * v * ((kBackInOut + 1.0f) * v + kBackInOut) + 2.0f);
}

// Four parabolas that meet at 1. Since n equals d * d, the first reaches 1 at t = 1 / d; the
// second, centred on 1.5 / d, dips to 0.75 and is back at 0.25 + 0.75 = 1 when t = 2 / d. The
// offsets and centres must be changed together or the curve jumps.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }
float InOutBounce(float t) { return t < 0.5f ? 0.5f * InBounce(2.0f * t) : 0.5f + 0.5f * OutBounce(2.0f * t - 1.0f); }

float InElastic(float t) {
    // The ends are returned as they are, because the damped wave is not quite 0 at t = 0.
    if (t <= 0.0f || t >= 1.0f) return t;
    return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kElasticPeriod);
}
float OutElastic(float t) {
    if (t <= 0.0f || t >= 1.0f) return t;
    return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * kElasticPeriod) + 1.0f;
}
float InOutElastic(float t) {
    if (t <= 0.0f || t >= 1.0f) return t;
    // Both halves share this wave. At t = 0.5 it is -1, so either formula gives 0.5.
    const float s = std::sin((20.0f * t - 11.125f) * kElasticInOutPeriod);
    return t < 0.5f ? -0.5f * std::exp2(20.0f * t - 10.0f) * s : 0.5f * std::exp2(10.0f - 20.0f * t) * s + 1.0f;
}
} // namespace

float EvaluateEase(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine:
        return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine:
        return 0.5f * (1.0f - std::cos(t * kPi));
    case Ease::InQuad:
        return InPower(t, 2);
    case Ease::OutQuad:
        return OutPower(t, 2);
    case Ease::InOutQuad:
        return InOutPower(t, 2);
    case Ease::InCubic:
        return InPower(t, 3);
    case Ease::OutCubic:
        return OutPower(t, 3);
    case Ease::InOutCubic:
        return InOutPower(t, 3);
    case Ease::InQuart:
        return InPower(t, 4);
    case Ease::OutQuart:
        return OutPower(t, 4);
    case Ease::InOutQuart:
        return InOutPower(t, 4);
    case Ease::InExpo:
        return InExpo(t);
    case Ease::OutExpo:
        return OutExpo(t);
    case Ease::InOutExpo:
        return InOutExpo(t);
    case Ease::InBack:
        return InBack(t);
    case Ease::OutBack:
        return OutBack(t);
    case Ease::InOutBack:
        return InOutBack(t);
    case Ease::InBounce:
        return InBounce(t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return InOutBounce(t);
    case Ease::InElastic:
        return InElastic(t);
    case Ease::OutElastic:
        return OutElastic(t);
    case Ease::InOutElastic:
        return InOutElastic(t);
    }
    // Reached only by a value outside the enumerators, which then acts as Linear.
    return t;
}

} // namespace engine
