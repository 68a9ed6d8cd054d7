// A rotation tweened through Euler angles, the way a turn given in degrees is expected to play.
#pragma once

#include "engine/tween/TweenValue.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>

namespace engine {

enum class RotateMode {
    Fast,          // to the given angles, each axis the short way round (at most 180 degrees)
    FastBeyond360, // to the given angles as written: 0 to 720 turns twice
    WorldAxisAdd,  // adds the angles about the world axes to the start rotation
    LocalAxisAdd,  // adds the angles about the object's own axes to the start rotation
};

class RotateValue final : public TweenValue {
public:
    using Getter = std::function<glm::quat()>;
    using Setter = std::function<void(glm::quat)>;

    RotateValue(Getter getter, Setter setter, glm::vec3 endEuler, RotateMode mode);

    void Capture(bool relative) override;
    void Apply(float position, Ease ease) override;

private:
    Getter getter_;
    Setter setter_;
    glm::vec3 endEuler_;
    RotateMode mode_;
    glm::quat startRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 startEuler_{0.0f};
    glm::vec3 change_{0.0f};
};

} // namespace engine
