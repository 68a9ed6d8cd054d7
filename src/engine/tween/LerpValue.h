// A value tweened straight from its start to its end: floats, vectors, colours and quaternions.
#pragma once

#include "engine/tween/TweenValue.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <utility>

namespace engine {

namespace lerp {
template <class V>
V Mix(const V& a, const V& b, float t) {
    return a + (b - a) * t; // not glm::mix: overshooting eases must extrapolate, not clamp
}
inline glm::quat Mix(const glm::quat& a, const glm::quat& b, float t) { return glm::slerp(a, b, t); }

template <class V>
V Offset(const V& start, const V& by) {
    return start + by;
}
inline glm::quat Offset(const glm::quat& start, const glm::quat& by) { return start * by; }
} // namespace lerp

// Reads and writes the target through a getter and a setter (which resolve the target's handle
// themselves), so one class serves every property of every kind of target.
template <class V>
class LerpValue final : public TweenValue {
public:
    using Getter = std::function<V()>;
    using Setter = std::function<void(V)>;

    LerpValue(Getter getter, Setter setter, V end)
        : getter_(std::move(getter)), setter_(std::move(setter)), start_(end), end_(end) {}

    void Capture(bool relative) override {
        start_ = getter_();
        if (relative) end_ = lerp::Offset(start_, end_);
    }
    void Apply(float position, Ease ease) override { setter_(lerp::Mix(start_, end_, EvaluateEase(ease, position))); }

private:
    Getter getter_;
    Setter setter_;
    V start_;
    V end_;
};

} // namespace engine
