// Shake offsets: alternating directions with some randomness, shrinking when the shake fades out.
#include "engine/tween/ShakeValue.h"

#include "engine/core/Random.h"
#include "engine/tween/LerpValue.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {
// A unit direction at `angle` degrees in the xy plane, turned `yaw` degrees about y for depth.
glm::vec3 SwingDirection(float angle, float yaw) {
    // Angle 90 gives (0, 1, 0). The yaw turns only the x part into depth, so a purely vertical
    // swing stays vertical whatever the yaw.
    const float a = glm::radians(angle);
    const glm::vec3 flat(std::cos(a), std::sin(a), 0.0f);
    return glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) * flat;
}

// Harmonic draws from half the span: a randomness of 90 gives 0 to 90 there and -90 to 90 in the
// other mode.
float RandomTurn(float randomness, ShakeRandomnessMode mode) {
    return mode == ShakeRandomnessMode::Harmonic ? Random::Range(0.0f, randomness)
                                                 : Random::Range(-randomness, randomness);
}
} // namespace

ShakeValue::ShakeValue(Getter getter, Setter setter, const ShakeSettings& settings)
    : getter_(std::move(getter)), setter_(std::move(setter)), snapping_(settings.snapping) {
    BuildSwings(settings);
}

void ShakeValue::BuildSwings(const ShakeSettings& settings) {
    // Two is the least that works: one swing out and the closing one back to zero. Vibrato 10 over
    // 0.05 seconds truncates to 0 and is raised to 2.
    const int count = std::max(2, static_cast<int>(static_cast<float>(settings.vibrato) * settings.duration));
    const float randomness = std::clamp(settings.randomness, 0.0f, 180.0f);
    offsets_.resize(static_cast<std::size_t>(count));
    ends_.resize(static_cast<std::size_t>(count));
    float angle = Random::Range(0.0f, 360.0f);
    float total = 0.0f;
    for (int i = 0; i < count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // Fading swings also slow down: each lasts longer than the one before.
        total += settings.fadeOut ? static_cast<float>(i + 1) : 1.0f;
        // Running totals for now: four fading swings store 1, 3, 6 and 10, which the last loop
        // turns into 0.1, 0.3, 0.6 and 1.
        ends_[at] = total;
        if (i == count - 1) {
            offsets_[at] = glm::vec3(0.0f);
            break;
        }
        // The half turn sends each swing to the other side of the start; the first one keeps the
        // random opening angle.
        if (i > 0) angle += 180.0f + RandomTurn(randomness, settings.randomnessMode);
        const float yaw = RandomTurn(randomness, settings.randomnessMode);
        // With four swings the factors are 1, 0.75 and 0.5, and the fourth is the zero offset set
        // above.
        const float fade = settings.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(count) : 1.0f;
        offsets_[at] = SwingDirection(angle, yaw) * settings.strength * fade;
    }
    for (float& end : ends_)
        end /= total;
}

// The relative flag has no effect, as the offsets are added to the start in any case.
void ShakeValue::Capture(bool) { start_ = getter_(); }

void ShakeValue::Apply(float position, Ease ease) {
    // The search leaves out the last end, so position 1 lands in the last segment instead of one
    // past it. With ends 0.1, 0.3, 0.6 and 1, position 0.2 gives segment 1.
    const auto segment =
        static_cast<std::size_t>(std::upper_bound(ends_.begin(), ends_.end() - 1, position) - ends_.begin());
    const float begin = segment == 0 ? 0.0f : ends_[segment - 1];
    const glm::vec3 from = segment == 0 ? glm::vec3(0.0f) : offsets_[segment - 1];
    // Rescales to 0..1 within the segment: 0.2 between 0.1 and 0.3 becomes 0.5.
    const float local = (position - begin) / (ends_[segment] - begin);
    glm::vec3 value = start_ + lerp::Mix(from, offsets_[segment], EvaluateEase(ease, local));
    // Rounds the sum, not the offset, so the written value is whole even when the start is not.
    if (snapping_) value = glm::round(value);
    setter_(value);
}

} // namespace engine
