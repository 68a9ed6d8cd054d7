// A shake: the value swings around its start through a row of random offsets and comes back.
#pragma once

#include "engine/tween/TweenValue.h"

#include <glm/glm.hpp>

#include <functional>
#include <vector>

namespace engine {

enum class ShakeRandomnessMode {
    Full,     // each swing turns by up to +-randomness degrees from straight back
    Harmonic, // each swing turns by 0 to +randomness degrees: a steadier, more regular shake
};

struct ShakeSettings {
    float duration = 1.0f;
    glm::vec3 strength{1.0f}; // the largest offset on each axis
    int vibrato = 10;         // swings per second
    float randomness = 90.0f; // degrees, 0 to 180
    bool snapping = false;    // whole numbers only
    bool fadeOut = true;      // swings shrink towards the end
    ShakeRandomnessMode randomnessMode = ShakeRandomnessMode::Full;
};

// The offsets are drawn from engine::Random when the shake is made, so a seeded run repeats it.
// Each swing is one segment of the tween and is eased on its own; the last offset is zero, so
// the value ends exactly where it started.
class ShakeValue final : public TweenValue {
public:
    using Getter = std::function<glm::vec3()>;
    using Setter = std::function<void(glm::vec3)>;

    ShakeValue(Getter getter, Setter setter, const ShakeSettings& settings);

    void Capture(bool relative) override;
    void Apply(float position, Ease ease) override;

private:
    void BuildSwings(const ShakeSettings& settings);

    Getter getter_;
    Setter setter_;
    bool snapping_;
    glm::vec3 start_{0.0f};
    std::vector<glm::vec3> offsets_; // where each swing ends, relative to the start
    std::vector<float> ends_;        // when each swing ends, as a fraction of the whole shake
};

} // namespace engine
