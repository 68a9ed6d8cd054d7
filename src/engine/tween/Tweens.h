// The tween shortcuts game code uses: Tweens::Move(transform, to, 0.6f).SetEase(Ease::Linear)...
#pragma once

#include "engine/tween/LerpValue.h"
#include "engine/tween/RotateValue.h"
#include "engine/tween/ShakeValue.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/TweenHandle.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class AudioSource;
class Camera;
class Image;
class Object;
class RectTransform;
class Transform;

template <class V>
concept TweenableValue =
    std::same_as<V, float> || std::same_as<V, glm::vec2> || std::same_as<V, glm::vec3> || std::same_as<V, glm::vec4>;

// Every shortcut starts a tween in the current world, moving from its next step, with the
// start value read when it actually starts (after any delay). Targets are held by handle: a
// tween whose target goes away ends quietly. Transform tweens target the transform's
// GameObject; image, rect, audio and camera tweens target their component.
class Tweens {
public:
    static TweenHandle Move(Transform& transform, glm::vec3 to, float duration);
    static TweenHandle LocalMove(Transform& transform, glm::vec3 to, float duration);
    static TweenHandle MoveY(Transform& transform, float to, float duration);
    static TweenHandle LocalMoveY(Transform& transform, float to, float duration);
    // Euler degrees, as the transform's rotation (world) or local rotation.
    static TweenHandle Rotate(Transform& transform, glm::vec3 to, float duration, RotateMode mode = RotateMode::Fast);
    static TweenHandle LocalRotate(Transform& transform, glm::vec3 to, float duration,
                                   RotateMode mode = RotateMode::Fast);
    // Straight to a rotation, the shortest way.
    static TweenHandle RotateQuaternion(Transform& transform, glm::quat to, float duration);
    static TweenHandle LocalRotateQuaternion(Transform& transform, glm::quat to, float duration);
    // Local scale.
    static TweenHandle Scale(Transform& transform, glm::vec3 to, float duration);
    static TweenHandle ScaleUniform(Transform& transform, float to, float duration);
    // Shakes the local position around where it is when the shake starts, ending back there.
    static TweenHandle ShakePosition(Transform& transform, float duration, glm::vec3 strength, int vibrato = 10,
                                     float randomness = 90.0f, bool snapping = false, bool fadeOut = true,
                                     ShakeRandomnessMode randomnessMode = ShakeRandomnessMode::Full);
    static TweenHandle ShakePosition(Transform& transform, float duration, float strength = 1.0f, int vibrato = 10,
                                     float randomness = 90.0f, bool snapping = false, bool fadeOut = true,
                                     ShakeRandomnessMode randomnessMode = ShakeRandomnessMode::Full);

    static TweenHandle FillAmount(Image& image, float to, float duration);
    static TweenHandle Color(Image& image, glm::vec4 to, float duration);
    static TweenHandle Fade(Image& image, float alpha, float duration);
    static TweenHandle AnchorPos(RectTransform& rect, glm::vec2 to, float duration);
    static TweenHandle AudioFade(AudioSource& source, float volume, float duration);
    static TweenHandle FieldOfView(Camera& camera, float to, float duration);

    // Any value through a getter and a setter. It has no target: give it one with SetTarget so
    // Kill(target) finds it and it ends with the target.
    template <TweenableValue V>
    static TweenHandle To(std::type_identity_t<std::function<V()>> getter,
                          std::type_identity_t<std::function<void(V)>> setter, V endValue, float duration) {
        return Engine().Add(std::make_unique<LerpValue<V>>(std::move(getter), std::move(setter), endValue), {},
                            duration);
    }

    // Kill by target: every tween whose target is exactly this object. A Transform stands for
    // its GameObject, so Kill(transform) and Kill(gameObject) end the same transform tweens;
    // a component's tweens are killed through the component. With complete, each tween is first
    // sent to its end and runs OnComplete. Each returns how many tweens it ended.
    static int Kill(const Object& target, bool complete = false);
    static int Kill(const Transform& target, bool complete = false);
    // Every tween given this id with SetId.
    static int Kill(const std::string& id, bool complete = false);
    static int KillAll(bool complete = false);
    // Every live tween back to its start and playing, delays included. Finished and killed
    // tweens are gone and do not come back.
    static int RestartAll();
    // Live tweens that are not paused.
    static int PlayingCount();

    // The current world's tween engine, made on first use.
    static TweenEngine& Engine();
};

} // namespace engine
