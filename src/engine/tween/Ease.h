// Easing curves: how a tween's progress (0 to 1 over its duration) maps to its value's progress.
#pragma once

namespace engine {

// OutQuad is what a tween gets unless it asks for another curve, as in the engine the game's
// timings were tuned with. Back and Elastic curves overshoot past 0 or 1 on purpose.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    InElastic,
    OutElastic,
    InOutElastic,
};

// The eased progress at t; t outside [0, 1] is clamped.
float EvaluateEase(Ease ease, float t);

} // namespace engine
