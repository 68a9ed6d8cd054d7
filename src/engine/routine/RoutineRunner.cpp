// The routine runner: a flat list of started routines, resumed in passes guarded against changes.
#include "engine/routine/RoutineRunner.h"

#include <algorithm>

namespace engine {

// Owns the started routines and steps each from one suspension to the next. Start and the two
// resume passes go through Resume, which runs the leaf frame until control comes back, then calls
// Finish if the routine ended or was asked to stop. Finish destroys the frames but leaves the task
// in tasks_, so indexes and references held by an active pass stay valid. The outermost pass then
// calls Sweep to erase the ended tasks.
RoutineRunner::~RoutineRunner() { StopAll(); }

// An empty or completed routine is refused with the empty id. The task is fully registered before
// its body first runs, so the body can already stop itself through its host.
RoutineId RoutineRunner::Start(Routine routine, ObjectId host) {
    if (!routine.Valid() || routine.Done()) return {};
    auto task = std::make_unique<RoutineTask>();
    task->serial = nextSerial_++;
    task->host = host;
    task->runner = this;
    task->leaf = routine.Frame();
    routine.Frame().promise().task = task.get();
    task->root = std::move(routine);
    RoutineTask& ref = *task;
    bySerial_[ref.serial] = &ref;
    tasks_.push_back(std::move(task));
    ++hostCounts_[host.Key()];
    ++alive_;
    const RoutineId id{ref.serial};
    {
        // The task stays in place while its body runs, whatever that starts or stops.
        DepthGuard pass = Pass();
        Resume(ref);
    }
    return id;
}

void RoutineRunner::Resume(RoutineTask& task) {
    task.running = true;
    task.wait = WaitKind::Running;
    task.leaf.resume();
    task.running = false;
    if (task.finished || task.stopRequested) Finish(task);
}

void RoutineRunner::Finish(RoutineTask& task) {
    // The root tells whether this has already run; the finished flag cannot, because FinalAwaiter
    // sets it before the frames are destroyed.
    if (!task.root.Valid()) return;
    task.finished = true;
    bySerial_.erase(task.serial);
    task.root.Destroy();
    task.condition = nullptr;
    auto it = hostCounts_.find(task.host.Key());
    // Dropping the entry at zero lets StopAllFor return early for a host without routines.
    if (it != hostCounts_.end() && --it->second <= 0) hostCounts_.erase(it);
    --alive_;
}

DepthGuard RoutineRunner::Pass() {
    return DepthGuard(passDepth_, [this] { Sweep(); });
}

void RoutineRunner::StopTask(RoutineTask& task) {
    if (task.finished) return;
    // A coroutine may only be destroyed while suspended, so a routine that stops itself is left to
    // Resume, which checks the request once control returns.
    if (task.running) {
        task.stopRequested = true; // its frames go as soon as it suspends
    } else {
        Finish(task);
    }
}

template <class Match>
void RoutineRunner::StopWhere(Match match) {
    DepthGuard pass = Pass();
    // Goes by index and rereads the size, because destroying a frame runs destructors that may
    // start routines and grow tasks_.
    for (std::size_t i = 0; i < tasks_.size(); ++i)
        if (match(*tasks_[i])) StopTask(*tasks_[i]);
}

void RoutineRunner::Stop(RoutineId id) {
    auto it = bySerial_.find(id.serial);
    if (it == bySerial_.end()) return;
    DepthGuard pass = Pass();
    StopTask(*it->second);
}

void RoutineRunner::StopAllFor(ObjectId host) {
    if (hostCounts_.find(host.Key()) == hostCounts_.end()) return;
    StopWhere([host](const RoutineTask& t) { return t.host == host; });
}

void RoutineRunner::StopAll() {
    StopWhere([](const RoutineTask&) { return true; });
}

bool RoutineRunner::Due(const RoutineTask& task) const {
    if (task.suspendFrame >= clock_.FrameCount()) return false; // never in the frame it began waiting
    switch (task.wait) {
    case WaitKind::NextFrame:
        return true;
    case WaitKind::Seconds:
        return clock_.Now() + kTimeEpsilon >= task.deadline;
    case WaitKind::RealSeconds:
        return clock_.UnscaledTime() + kTimeEpsilon >= task.deadline;
    case WaitKind::Until:
        // Without a condition Until never ends, whereas While below ends at its first check.
        return task.condition && task.condition();
    case WaitKind::While:
        return !task.condition || !task.condition();
    case WaitKind::EndOfFrame:
    case WaitKind::Running:
        return false;
    }
    return false;
}

void RoutineRunner::ResumeAfterUpdate() {
    DepthGuard pass = Pass();
    const std::size_t count = tasks_.size(); // routines started during the pass wait for the next
    for (std::size_t i = 0; i < count; ++i) {
        RoutineTask& task = *tasks_[i];
        // Each task is visited once, so a routine that waits again during this pass advances by a
        // single step. Finished tasks are still in the list and must be skipped.
        if (!task.finished && !task.running && Due(task)) Resume(task);
    }
}

void RoutineRunner::ResumeEndOfFrame() {
    DepthGuard pass = Pass();
    const std::size_t count = tasks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineTask& task = *tasks_[i];
        if (!task.finished && !task.running && task.wait == WaitKind::EndOfFrame) Resume(task);
    }
}

void RoutineRunner::Sweep() {
    // Finish lowers alive_ but keeps the entry: with 5 tasks of which 2 ended, the numbers are 5
    // and 3, and the sweep goes ahead.
    if (tasks_.size() == alive_) return; // nothing ended since the last sweep
    std::erase_if(tasks_, [](const std::unique_ptr<RoutineTask>& t) { return t->finished; });
}

std::size_t RoutineRunner::Count() const { return alive_; }

std::size_t RoutineRunner::CountFor(ObjectId host) const {
    auto it = hostCounts_.find(host.Key());
    return it == hostCounts_.end() ? 0 : static_cast<std::size_t>(it->second);
}

} // namespace engine
