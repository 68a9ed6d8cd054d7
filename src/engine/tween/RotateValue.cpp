// Euler-angle rotation tweens: the turn is worked out once at the start, then played per axis.
#include "engine/tween/RotateValue.h"

#include "engine/scene/Transform.h"

#include <cmath>
#include <utility>

namespace engine {

namespace {
// The same end reached by the shorter way: a difference of -340 degrees becomes +20.
glm::vec3 ShortestTurn(glm::vec3 degrees) {
    return {std::remainder(degrees.x, 360.0f), std::remainder(degrees.y, 360.0f), std::remainder(degrees.z, 360.0f)};
}
} // namespace

RotateValue::RotateValue(Getter getter, Setter setter, glm::vec3 endEuler, RotateMode mode)
    : getter_(std::move(getter)), setter_(std::move(setter)), endEuler_(endEuler), mode_(mode) {}

void RotateValue::Capture(bool relative) {
    startRotation_ = getter_();
    startEuler_ = Transform::ToEuler(startRotation_);
    const bool additive = relative || mode_ == RotateMode::WorldAxisAdd || mode_ == RotateMode::LocalAxisAdd;
    if (additive) {
        change_ = endEuler_;
    } else if (mode_ == RotateMode::Fast) {
        change_ = ShortestTurn(endEuler_ - startEuler_);
    } else {
        change_ = endEuler_ - startEuler_;
    }
}

void RotateValue::Apply(float position, Ease ease) {
    const glm::vec3 turned = change_ * EvaluateEase(ease, position);
    switch (mode_) {
    case RotateMode::WorldAxisAdd:
        setter_(Transform::FromEuler(turned) * startRotation_);
        break;
    case RotateMode::LocalAxisAdd:
        setter_(startRotation_ * Transform::FromEuler(turned));
        break;
    case RotateMode::Fast:
    case RotateMode::FastBeyond360:
        setter_(Transform::FromEuler(startEuler_ + turned));
        break;
    }
}

} // namespace engine
