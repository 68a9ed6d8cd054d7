// Steps every tween of a world once a frame, after the routines, and keeps their storage.
#pragma once

#include "engine/core/DepthGuard.h"
#include "engine/scene/FrameSystem.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenHandle.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

// Contract:
// - Tweens move in FramePhase::AfterRoutines by the world clock's DeltaTime (time scale 0 freezes
//   them) or, with SetUpdate(true), by its unscaled delta. A tween made before the step moves in
//   it; one made during the step (from a callback) moves from the next frame.
// - Callbacks run on the main thread, inside the step or inside the Kill/Complete that caused
//   them. They may start tweens, kill any tween (their own too) and destroy objects.
// - A tween whose target no longer resolves (destroyed, or its id reissued by the pool) ends
//   quietly: no more writes, no OnComplete.
// - Finished and killed tweens are gone at once (their handles go dead); their slots are
//   reused, so steady tweens allocate nothing per frame.
class TweenEngine : public FrameSystem {
public:
    explicit TweenEngine(World& world);
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    // The current world's engine, or nullptr when there is no world or it has no tweens yet.
    static TweenEngine* Find();

    void Step(FramePhase phase) override;

    TweenHandle Add(std::unique_ptr<TweenValue> value, ObjectId target, float duration);
    Tween* Get(TweenHandle handle);

    void Kill(TweenHandle handle, bool complete);
    void Complete(TweenHandle handle);
    void Restart(TweenHandle handle);

    // Each returns how many tweens it affected. Tweens started by callbacks along the way are
    // left alone.
    int KillTarget(ObjectId target, bool complete);
    int KillId(const std::string& id, bool complete);
    int KillAll(bool complete);
    int RestartAll();
    int PlayingCount() const;

private:
    static constexpr std::uint32_t kPageBits = 8;
    static constexpr std::uint32_t kPageSize = 1u << kPageBits;
    using Page = std::array<Tween, kPageSize>;

    // While the engine is inside a step or a completion, user code may be running from a
    // tween's own callback or value: freed slots wait until the outermost call is over.
    DepthGuard Busy();

    Tween& At(std::uint32_t index) { return (*pages_[index >> kPageBits])[index & (kPageSize - 1)]; }
    const Tween& At(std::uint32_t index) const { return (*pages_[index >> kPageBits])[index & (kPageSize - 1)]; }
    std::uint32_t TakeSlot();
    void StepTween(std::uint32_t index, double scaled, double unscaled);
    void Finish(std::uint32_t index);
    void KillAt(std::uint32_t index, bool complete);
    void CompleteAt(std::uint32_t index);
    void RestartAt(std::uint32_t index);
    void Release(std::uint32_t index);
    void Recycle(std::uint32_t index);
    void FlushPending();
    template <class Match>
    int KillWhere(Match match, bool complete);

    World& world_;
    std::vector<std::unique_ptr<Page>> pages_;
    std::uint32_t used_ = 0; // slots ever handed out, live or free
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> pendingFree_;
    int busy_ = 0;
    std::uint64_t steps_ = 0;
};

} // namespace engine
