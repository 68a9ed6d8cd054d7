// Handle calls: each looks the tween up again, so a dead tween makes them no-ops.
#include "engine/tween/TweenHandle.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/TweenEngine.h"

#include <utility>

namespace engine {

// Null when there is no current world, when it has no tween engine, or when the serial no longer
// matches the slot. The pointer is for use within one call and is not stored.
Tween* TweenHandle::Resolve() const {
    TweenEngine* engine = TweenEngine::Find();
    return engine ? engine->Get(*this) : nullptr;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
    // Read only while the delay is still being waited out; negative values become 0.
    if (Tween* t = Resolve()) t->delay = seconds < 0.0f ? 0.0f : seconds;
    return *this;
}

TweenHandle TweenHandle::SetEase(Ease ease) const {
    if (Tween* t = Resolve()) t->ease = ease;
    return *this;
}

TweenHandle TweenHandle::SetLoops(int loops, LoopType type) const {
    if (Tween* t = Resolve()) {
        // -5 is stored as -1 and 0 as 1. A stored 0 would make the total duration zero and finish
        // the tween on its first move.
        t->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        t->loopType = type;
    }
    return *this;
}

TweenHandle TweenHandle::SetRelative(bool relative) const {
    // Read once, when the start is captured.
    if (Tween* t = Resolve()) t->relative = relative;
    return *this;
}

TweenHandle TweenHandle::SetUpdate(bool unscaledTime) const {
    // The engine picks the delta on each step, so this can also be switched during a run.
    if (Tween* t = Resolve()) t->unscaledTime = unscaledTime;
    return *this;
}

TweenHandle TweenHandle::SetId(std::string id) const {
    if (Tween* t = Resolve()) t->id = std::move(id);
    return *this;
}

TweenHandle TweenHandle::SetTarget(const Object& target) const {
    // This also ties the tween's life to the object: once it no longer resolves the tween ends,
    // even if the value writes to something else.
    if (Tween* t = Resolve()) t->target = target.Id();
    return *this;
}

TweenHandle TweenHandle::SetTarget(const Transform& target) const { return SetTarget(target.GetGameObject()); }

TweenHandle TweenHandle::OnComplete(std::function<void()> callback) const {
    // Replaces an earlier callback instead of adding to it; OnUpdate does the same.
    if (Tween* t = Resolve()) t->onComplete = std::move(callback);
    return *this;
}

TweenHandle TweenHandle::OnUpdate(std::function<void()> callback) const {
    if (Tween* t = Resolve()) t->onUpdate = std::move(callback);
    return *this;
}

void TweenHandle::Kill(bool complete) const {
    // Goes through the engine, not Resolve, because ending a tween also releases its slot.
    if (TweenEngine* engine = TweenEngine::Find()) engine->Kill(*this, complete);
}

void TweenHandle::Complete() const {
    if (TweenEngine* engine = TweenEngine::Find()) engine->Complete(*this);
}

void TweenHandle::Restart() const {
    if (TweenEngine* engine = TweenEngine::Find()) engine->Restart(*this);
}

void TweenHandle::Pause() const {
    // Stops the delay as well as the movement, and OnUpdate with them.
    if (Tween* t = Resolve()) t->paused = true;
}

void TweenHandle::Play() const {
    if (Tween* t = Resolve()) t->paused = false;
}

bool TweenHandle::IsActive() const {
    // A tween whose target is gone keeps its slot until the engine next visits it, so the target
    // is checked here to answer false in the meantime.
    const Tween* t = Resolve();
    return t != nullptr && !t->TargetGone();
}

bool TweenHandle::IsPlaying() const {
    const Tween* t = Resolve();
    return t != nullptr && !t->TargetGone() && !t->paused;
}

} // namespace engine
