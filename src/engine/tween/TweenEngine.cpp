// Tween storage (stable pages of records with a free list) and the per-frame step.
#include "engine/tween/TweenEngine.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

#include <exception>
#include <utility>

namespace engine {

namespace {
// Shared by every world, so a handle kept from a world that is gone never matches a tween of
// the next one.
std::uint64_t lastSerial = 0;

void Call(const char* what, const std::function<void()>& callback) {
    // A failing callback ends that callback only; the other tweens still move this frame.
    try {
        callback();
    } catch (const std::exception& e) {
        Log::Error("tween {} failed: {}", what, e.what());
    }
}
} // namespace

TweenEngine::TweenEngine(World& world) : world_(world) {}

TweenEngine* TweenEngine::Find() { return World::HasCurrent() ? World::Current().FindSystem<TweenEngine>() : nullptr; }

void TweenEngine::Step(FramePhase phase) {
    if (phase != FramePhase::AfterRoutines) return;
    // Counted before the tweens move, which is what firstStep relies on. If the count was 7, a
    // tween added earlier has firstStep 8 and moves in this step; one added by a callback during
    // it gets 9 and waits.
    ++steps_;
    const Clock& clock = world_.GetClock();
    const double scaled = clock.DeltaTime();
    const double unscaled = clock.UnscaledDeltaTime();
    // Held until the function returns, so a tween killed by its own callback keeps its value and
    // callbacks alive while they are still running.
    DepthGuard busy = Busy();
    // The bound is fixed here, so slots appended during the step are not visited; new tweens in
    // reused slots are held back by firstStep.
    const std::uint32_t count = used_;
    for (std::uint32_t i = 0; i < count; ++i)
        StepTween(i, scaled, unscaled);
}

void TweenEngine::StepTween(std::uint32_t index, double scaled, double unscaled) {
    Tween& t = At(index);
    if (t.serial == 0) return;
    // Tested before the pause, so a paused tween is also let go when its target disappears.
    if (t.TargetGone()) {
        Release(index);
        return;
    }
    const double seconds = t.unscaledTime ? unscaled : scaled;
    // A zero delta skips the tween altogether: no delay progress, no write and no OnUpdate.
    if (t.paused || t.firstStep > steps_ || seconds <= 0.0) return;
    const std::uint64_t serial = t.serial;
    const Tween::Progress progress = t.Advance(seconds);
    // From here on user code may have killed this tween: check it is still the same one.
    if (progress == Tween::Progress::Waiting || t.serial != serial) return;
    if (t.onUpdate) {
        Call("OnUpdate", t.onUpdate);
        if (t.serial != serial) return;
    }
    // Comes after OnUpdate, so the last frame runs OnUpdate first and OnComplete second.
    if (progress == Tween::Progress::Finished) Finish(index);
}

TweenHandle TweenEngine::Add(std::unique_ptr<TweenValue> value, ObjectId target, float duration) {
    const std::uint32_t index = TakeSlot();
    Tween& t = At(index);
    t.Begin(std::move(value), target, duration);
    // Set after Begin, which wipes both fields. Serials start at 1 because 0 marks a free slot.
    t.serial = ++lastSerial;
    t.firstStep = steps_ + 1;
    return {index, t.serial};
}

Tween* TweenEngine::Get(TweenHandle handle) {
    // Serial 0 is a default handle and would otherwise match a free slot. The index is checked
    // before At, since a handle from another world may point beyond this engine's pages.
    if (handle.Serial() == 0 || handle.Index() >= used_) return nullptr;
    Tween& t = At(handle.Index());
    return t.serial == handle.Serial() ? &t : nullptr;
}

void TweenEngine::Kill(TweenHandle handle, bool complete) {
    if (Get(handle) != nullptr) KillAt(handle.Index(), complete);
}

void TweenEngine::Complete(TweenHandle handle) {
    if (Get(handle) != nullptr) CompleteAt(handle.Index());
}

void TweenEngine::Restart(TweenHandle handle) {
    if (Get(handle) != nullptr) RestartAt(handle.Index());
}

template <class Match>
int TweenEngine::KillWhere(Match match, bool complete) {
    DepthGuard busy = Busy();
    // Tweens started by callbacks during the loop get higher serials: if the newest is 40, a tween
    // numbered 41 is passed over even when it matches. This also keeps callbacks that start new
    // tweens from prolonging the loop.
    const std::uint64_t newest = lastSerial;
    int killed = 0;
    for (std::uint32_t i = 0; i < used_; ++i) {
        const Tween& t = At(i);
        if (t.serial == 0 || t.serial > newest || !match(t)) continue;
        KillAt(i, complete);
        ++killed;
    }
    return killed;
}

int TweenEngine::KillTarget(ObjectId target, bool complete) {
    // An empty id would match every tween that has no target.
    if (!target) return 0;
    return KillWhere([target](const Tween& t) { return t.target == target; }, complete);
}

int TweenEngine::KillId(const std::string& id, bool complete) {
    // Tweens have an empty id by default, so an empty search would kill all the unnamed ones.
    if (id.empty()) return 0;
    return KillWhere([&id](const Tween& t) { return t.id == id; }, complete);
}

int TweenEngine::KillAll(bool complete) {
    return KillWhere([](const Tween&) { return true; }, complete);
}

int TweenEngine::RestartAll() {
    DepthGuard busy = Busy();
    const std::uint64_t newest = lastSerial;
    int restarted = 0;
    for (std::uint32_t i = 0; i < used_; ++i) {
        const Tween& t = At(i);
        // Skips free slots, and tweens started by user code that runs while earlier ones are
        // rewound.
        if (t.serial == 0 || t.serial > newest) continue;
        RestartAt(i);
        ++restarted;
    }
    return restarted;
}

int TweenEngine::PlayingCount() const {
    int playing = 0;
    for (std::uint32_t i = 0; i < used_; ++i) {
        const Tween& t = At(i);
        if (t.serial != 0 && !t.paused && !t.TargetGone()) ++playing;
    }
    return playing;
}

std::uint32_t TweenEngine::TakeSlot() {
    if (!free_.empty()) {
        const std::uint32_t index = free_.back();
        free_.pop_back();
        return index;
    }
    // Adding a page moves only the page pointers, never the tweens, so a Tween reference held by a
    // caller stays valid. The first page serves indices 0 to 255, and index 256 brings in the
    // second.
    if (used_ == pages_.size() * kPageSize) pages_.push_back(std::make_unique<Page>());
    return used_++;
}

void TweenEngine::Finish(std::uint32_t index) {
    Tween& t = At(index);
    // Taken out of the slot before the release, so that by the time OnComplete runs the handle is
    // already dead and killing the tween from its own callback does nothing.
    const std::function<void()> callback = std::move(t.onComplete);
    Release(index);
    if (callback) Call("OnComplete", callback);
}

void TweenEngine::KillAt(std::uint32_t index, bool complete) {
    const Tween& t = At(index);
    const std::uint64_t serial = t.serial;
    if (complete) CompleteAt(index); // a tween that loops for ever is not completed
    // Completing has usually released the slot already, leaving serial 0. Releasing it again would
    // list the index twice and hand one slot to two tweens.
    if (t.serial == serial) Release(index);
}

void TweenEngine::CompleteAt(std::uint32_t index) {
    Tween& t = At(index);
    if (t.TargetGone()) {
        Release(index);
        return;
    }
    if (t.InfiniteLoops()) return;
    DepthGuard busy = Busy();
    const std::uint64_t serial = t.serial;
    t.GoToEnd();
    // The setter called by GoToEnd may have killed the tween, in which case OnComplete must not
    // run.
    if (t.serial == serial) Finish(index);
}

void TweenEngine::RestartAt(std::uint32_t index) {
    Tween& t = At(index);
    if (t.TargetGone()) {
        Release(index);
        return;
    }
    // Rewind calls the setter, and user code there may kill this tween; the guard keeps its value
    // from being destroyed during the call.
    DepthGuard busy = Busy();
    t.Rewind();
}

DepthGuard TweenEngine::Busy() {
    return DepthGuard(busy_, [this] { FlushPending(); });
}

void TweenEngine::Release(std::uint32_t index) {
    // Handles go dead at once, even when the value and callbacks have to wait for the flush.
    At(index).serial = 0;
    if (busy_ > 0) {
        pendingFree_.push_back(index);
    } else {
        Recycle(index);
    }
}

void TweenEngine::Recycle(std::uint32_t index) {
    // Cleared before the index is listed as free, so anything started by a destructor here cannot
    // be given this slot half cleared.
    At(index).Clear();
    free_.push_back(index);
}

void TweenEngine::FlushPending() {
    for (const std::uint32_t index : pendingFree_)
        Recycle(index);
    // The vector keeps its capacity, so later flushes reuse the memory.
    pendingFree_.clear();
}

} // namespace engine
