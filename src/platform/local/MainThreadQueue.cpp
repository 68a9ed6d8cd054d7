// The local services' way back to the main thread.
#include "platform/local/MainThreadQueue.h"

#include "engine/core/Clock.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <iterator>

namespace platform {

// Collects work from two sources and runs it at BeforeUpdate: first what threads pushed into the
// mailbox, then the timed entries now due. The mailbox is locked; the timed list is not, so
// PostAfter belongs on the main thread.
void Mailbox::Push(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(work));
}

std::vector<std::function<void()>> Mailbox::Take() {
    std::lock_guard lock(mutex_);
    // Swapping the list out lets work run without the lock, so it may push again.
    return std::exchange(items_, {});
}

MainThreadQueue::MainThreadQueue(engine::World& world) : world_(world) {}

MainThreadQueue& MainThreadQueue::Current() { return engine::World::Current().GetSystem<MainThreadQueue>(); }

void MainThreadQueue::PostAfter(double unscaledSeconds, Token token, std::function<void()> work) {
    const engine::Clock& clock = world_.GetClock();
    // The frame bound holds back even a delay of 0 until the next frame.
    timed_.push_back({clock.UnscaledTime() + unscaledSeconds, clock.FrameCount() + 1, nextOrder_++, std::move(token),
                      std::move(work)});
}

void MainThreadQueue::Step(engine::FramePhase phase) {
    if (phase != engine::FramePhase::BeforeUpdate) return;
    for (auto& work : inbox_->Take())
        work();
    RunDue();
}

void MainThreadQueue::RunDue() {
    if (timed_.empty()) return;
    const engine::Clock& clock = world_.GetClock();
    const double now = clock.UnscaledTime() + engine::kTimeEpsilon;
    auto ready = [&](const Timed& t) { return t.due <= now && t.notBeforeFrame <= clock.FrameCount(); };
    // Due entries leave timed_ before any runs, because their work may post new ones and
    // reallocate it.
    auto split = std::stable_partition(timed_.begin(), timed_.end(), [&](const Timed& t) { return !ready(t); });
    std::vector<Timed> due(std::make_move_iterator(split), std::make_move_iterator(timed_.end()));
    timed_.erase(split, timed_.end());
    std::sort(due.begin(), due.end(),
              [](const Timed& a, const Timed& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    // The token is tested just before each call, as earlier work may have ended that service.
    for (Timed& t : due)
        if (!t.token.expired()) t.work();
}

} // namespace platform
