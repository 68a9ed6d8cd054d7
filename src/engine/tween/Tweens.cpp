// The shortcuts: each binds a property of a target, by handle, to a tween value.
#include "engine/tween/Tweens.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <utility>

namespace engine {

namespace {
// A transform lives inside its GameObject, so it is reached through the object's handle.
struct TransformRef {
    // Get and Id are the two calls that Reader, Writer and Lerp make on a reference, so this
    // struct and a plain Handle can be used interchangeably there.
    Handle<GameObject> owner;
    Transform* Get() const {
        GameObject* o = owner.Get();
        return o ? &o->GetTransform() : nullptr;
    }
    ObjectId Id() const { return owner.Id(); }
};

TransformRef Ref(Transform& transform) { return {&transform.GetGameObject()}; }
// Component tweens take their target id from the component's own handle, whereas transform tweens
// take it from the owning GameObject.
template <class C>
requires std::is_base_of_v<Component, C> Handle<C> Ref(C& component) { return Handle<C>(&component); }

// Accessors resolve the target on every call: once it is gone, reads give a default and writes
// do nothing.
template <class V, class R, class Get>
std::function<V()> Reader(R ref, Get get) {
    // The reference and the accessor are captured by value, because the function lives on inside
    // the tween long after the shortcut has returned.
    return [ref, get]() -> V {
        auto* target = ref.Get();
        return target ? get(*target) : V{};
    };
}
template <class V, class R, class Set>
std::function<void(V)> Writer(R ref, Set set) {
    return [ref, set](V v) {
        // The pointer is used only within this call; the next write looks the target up again, as
        // user code may destroy it in between.
        if (auto* target = ref.Get()) set(*target, v);
    };
}

// V is deduced from `to` alone, so the type of the end value selects the LerpValue: a float gives
// LerpValue<float>, a glm::vec3 gives LerpValue<glm::vec3>. Both accessors must read and write
// that type.
template <class V, class R, class Get, class Set>
TweenHandle Lerp(R ref, Get get, Set set, V to, float duration) {
    auto value = std::make_unique<LerpValue<V>>(Reader<V>(ref, get), Writer<V>(ref, set), to);
    // The id given here is what the engine checks before each move and what Tweens::Kill matches.
    return Tweens::Engine().Add(std::move(value), ref.Id(), duration);
}

// Shared by Rotate and LocalRotate. The same flag picks the getter and the setter, so the start is
// read in the space that is later written; mixing the two would make a parented object jump when
// the tween starts.
TweenHandle RotateBy(Transform& transform, bool local, glm::vec3 to, float duration, RotateMode mode) {
    const TransformRef ref = Ref(transform);
    auto get = [local](Transform& t) { return local ? t.LocalRotation() : t.Rotation(); };
    auto set = [local](Transform& t, glm::quat q) {
        if (local) {
            t.SetLocalRotation(q);
        } else {
            t.SetRotation(q);
        }
    };
    auto value = std::make_unique<RotateValue>(Reader<glm::quat>(ref, get), Writer<glm::quat>(ref, set), to, mode);
    return Tweens::Engine().Add(std::move(value), ref.Id(), duration);
}
} // namespace

// There is no HasCurrent check as in TweenEngine::Find, so a world has to be current when a
// shortcut is called.
TweenEngine& Tweens::Engine() { return World::Current().GetSystem<TweenEngine>(); }

// Writes all three axes on every move, so a MoveY running on the same transform competes with it
// and the one stepped later wins.
TweenHandle Tweens::Move(Transform& transform, glm::vec3 to, float duration) {
    return Lerp(
        Ref(transform), [](Transform& t) { return t.Position(); }, [](Transform& t, glm::vec3 p) { t.SetPosition(p); },
        to, duration);
}

TweenHandle Tweens::LocalMove(Transform& transform, glm::vec3 to, float duration) {
    return Lerp(
        Ref(transform), [](Transform& t) { return t.LocalPosition(); },
        [](Transform& t, glm::vec3 p) { t.SetLocalPosition(p); }, to, duration);
}

TweenHandle Tweens::MoveY(Transform& transform, float to, float duration) {
    // Only y moves: x and z stay free for other tweens or code to change meanwhile.
    return Lerp(
        Ref(transform), [](Transform& t) { return t.Position().y; },
        [](Transform& t, float y) {
            // x and z are read again at each write, not remembered from the start, which is what
            // leaves them free.
            t.SetPosition({t.Position().x, y, t.Position().z});
        },
        to, duration);
}

TweenHandle Tweens::LocalMoveY(Transform& transform, float to, float duration) {
    return Lerp(
        Ref(transform), [](Transform& t) { return t.LocalPosition().y; },
        [](Transform& t, float y) {
            // Same approach as MoveY, but read and written through the local position.
            t.SetLocalPosition({t.LocalPosition().x, y, t.LocalPosition().z});
        },
        to, duration);
}

// The angles are degrees, and the mode decides whether they are a destination or a turn to add.
// For a full spin use FastBeyond360 or one of the additive modes, since Fast reduces 360 degrees
// to no turn.
TweenHandle Tweens::Rotate(Transform& transform, glm::vec3 to, float duration, RotateMode mode) {
    return RotateBy(transform, false, to, duration, mode);
}

TweenHandle Tweens::LocalRotate(Transform& transform, glm::vec3 to, float duration, RotateMode mode) {
    return RotateBy(transform, true, to, duration, mode);
}

// Goes through slerp, which takes the shorter arc, so it cannot play a turn of more than 180
// degrees; Rotate with FastBeyond360 can. With SetRelative the end is start * to, a turn about the
// object's own axes.
TweenHandle Tweens::RotateQuaternion(Transform& transform, glm::quat to, float duration) {
    return Lerp(
        Ref(transform), [](Transform& t) { return t.Rotation(); }, [](Transform& t, glm::quat q) { t.SetRotation(q); },
        to, duration);
}

TweenHandle Tweens::LocalRotateQuaternion(Transform& transform, glm::quat to, float duration) {
    return Lerp(
        Ref(transform), [](Transform& t) { return t.LocalRotation(); },
        [](Transform& t, glm::quat q) { t.SetLocalRotation(q); }, to, duration);
}

// The end value is absolute unless SetRelative is used, and then it is added, not multiplied: a
// start of 2 and a value of 3 end at 5.
TweenHandle Tweens::Scale(Transform& transform, glm::vec3 to, float duration) {
    return Lerp(
        Ref(transform), [](Transform& t) { return t.LocalScale(); },
        [](Transform& t, glm::vec3 s) { t.SetLocalScale(s); }, to, duration);
}

TweenHandle Tweens::ScaleUniform(Transform& transform, float to, float duration) {
    // 2 becomes (2, 2, 2). An uneven start scale is blended axis by axis and ends up even.
    return Scale(transform, glm::vec3(to), duration);
}

TweenHandle Tweens::ShakePosition(Transform& transform, float duration, glm::vec3 strength, int vibrato,
                                  float randomness, bool snapping, bool fadeOut, ShakeRandomnessMode randomnessMode) {
    const TransformRef ref = Ref(transform);
    // The duration is used twice: here it sets how many swings are built, and in Add it sets how
    // long they play. Vibrato 10 over 0.5 seconds makes 5 swings. Both must get the same number
    // for vibrato to hold as a rate.
    const ShakeSettings settings{duration, strength, vibrato, randomness, snapping, fadeOut, randomnessMode};
    // The rest position is read when the tween starts, so a shake that begins while another is in
    // progress takes a displaced position as its start and returns to that.
    auto value = std::make_unique<ShakeValue>(
        Reader<glm::vec3>(ref, [](Transform& t) { return t.LocalPosition(); }),
        Writer<glm::vec3>(ref, [](Transform& t, glm::vec3 p) { t.SetLocalPosition(p); }), settings);
    return Engine().Add(std::move(value), ref.Id(), duration);
}

TweenHandle Tweens::ShakePosition(Transform& transform, float duration, float strength, int vibrato, float randomness,
                                  bool snapping, bool fadeOut, ShakeRandomnessMode randomnessMode) {
    // The single strength applies to all three axes, so 0.5 becomes (0.5, 0.5, 0.5).
    return ShakePosition(transform, duration, glm::vec3(strength), vibrato, randomness, snapping, fadeOut,
                         randomnessMode);
}

TweenHandle Tweens::FillAmount(Image& image, float to, float duration) {
    // Nothing is clamped on the way, so an overshooting ease passes values beyond `to` to the
    // setter.
    return Lerp(
        Ref(image), [](Image& i) { return i.FillAmount(); }, [](Image& i, float f) { i.SetFillAmount(f); }, to,
        duration);
}

// Covers alpha as well as the colour channels, so it competes with a Fade on the same image.
TweenHandle Tweens::Color(Image& image, glm::vec4 to, float duration) {
    return Lerp(
        Ref(image), [](Image& i) { return i.Color(); }, [](Image& i, glm::vec4 c) { i.SetColor(c); }, to, duration);
}

TweenHandle Tweens::Fade(Image& image, float alpha, float duration) {
    return Lerp(
        Ref(image), [](Image& i) { return i.Color().a; },
        [](Image& i, float a) {
            // The colour channels are read again at each write, so other code may recolour the
            // image during the fade.
            i.SetColor({glm::vec3(i.Color()), a});
        },
        alpha, duration);
}

TweenHandle Tweens::AnchorPos(RectTransform& rect, glm::vec2 to, float duration) {
    return Lerp(
        Ref(rect), [](RectTransform& r) { return r.AnchoredPosition(); },
        [](RectTransform& r, glm::vec2 p) { r.SetAnchoredPosition(p); }, to, duration);
}

// Only the volume is written. A fade to 0 does not ask the source to stop; use OnComplete for
// that.
TweenHandle Tweens::AudioFade(AudioSource& source, float volume, float duration) {
    return Lerp(
        Ref(source), [](AudioSource& s) { return s.Volume(); }, [](AudioSource& s, float v) { s.SetVolume(v); }, volume,
        duration);
}

// `to` is in whatever unit the camera's own FieldOfView uses, as it is passed through unconverted.
TweenHandle Tweens::FieldOfView(Camera& camera, float to, float duration) {
    return Lerp(
        Ref(camera), [](Camera& c) { return c.FieldOfView(); }, [](Camera& c, float f) { c.SetFieldOfView(f); }, to,
        duration);
}

// Compares ids exactly, so a GameObject matches its transform tweens and those given to it with
// SetTarget. With complete, the OnComplete callbacks have run before this returns.
int Tweens::Kill(const Object& target, bool complete) { return Engine().KillTarget(target.Id(), complete); }

// Forwards to the owner because transform tweens are stored under the GameObject's id.
int Tweens::Kill(const Transform& target, bool complete) { return Kill(target.GetGameObject(), complete); }

// An empty id kills nothing and returns 0.
int Tweens::Kill(const std::string& id, bool complete) { return Engine().KillId(id, complete); }

// With complete, tweens that loop for ever are still killed, but without an end value or
// OnComplete.
int Tweens::KillAll(bool complete) { return Engine().KillAll(complete); }

// Paused tweens are set playing again too; finished ones are already gone and do not come back.
int Tweens::RestartAll() { return Engine().RestartAll(); }

// Tweens still waiting out their delay count as playing.
int Tweens::PlayingCount() { return Engine().PlayingCount(); }

} // namespace engine
