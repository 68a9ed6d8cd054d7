// A checked reference to a tween, with the builder-style settings: Move(...).SetEase(...).OnComplete(...).
#pragma once

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class Object;
class Transform;

// Cheap to copy and safe to keep: once the tween is finished or killed (or its world is gone),
// every call is a no-op and the queries answer false. Settings that shape the start (delay,
// relative) only count when made before the tween starts, which chaining at creation does.
class [[nodiscard]] TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(std::uint32_t index, std::uint64_t serial) : index_(index), serial_(serial) {}

    TweenHandle SetDelay(float seconds) const;
    TweenHandle SetEase(Ease ease) const;
    // -1 loops for ever; 0 counts as 1.
    TweenHandle SetLoops(int loops, LoopType type = LoopType::Restart) const;
    // The end value is an offset from the start value.
    TweenHandle SetRelative(bool relative = true) const;
    // true: runs on unscaled (real) time, so it keeps going while the time scale is 0.
    TweenHandle SetUpdate(bool unscaledTime) const;
    TweenHandle SetId(std::string id) const;
    // What Tweens::Kill(target) matches. Transform tweens target their GameObject.
    TweenHandle SetTarget(const Object& target) const;
    TweenHandle SetTarget(const Transform& target) const;
    // Runs once when the tween reaches its end (or is completed); never when killed without
    // completing or when its target went away.
    TweenHandle OnComplete(std::function<void()> callback) const;
    // Runs every frame the tween moves, after its value was written.
    TweenHandle OnUpdate(std::function<void()> callback) const;

    // Ends the tween; with complete, first sends it to its end and runs OnComplete (a tween
    // that loops for ever is just killed).
    void Kill(bool complete = false) const;
    // Sends the tween to its end and runs OnComplete; no effect on a tween that loops for ever.
    void Complete() const;
    // Back to the start, delay included, and playing.
    void Restart() const;
    void Pause() const;
    void Play() const;

    // Lets the tween run on with no handle kept: it is the engine's to finish. Only marks the
    // call site, as a handle dropped without it does not compile.
    void Detach() const {}

    bool IsActive() const;  // not finished and not killed
    bool IsPlaying() const; // active and not paused

    std::uint32_t Index() const { return index_; }
    std::uint64_t Serial() const { return serial_; }

private:
    Tween* Resolve() const;

    std::uint32_t index_ = 0;
    std::uint64_t serial_ = 0;
};

} // namespace engine
