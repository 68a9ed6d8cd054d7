// The routine runner: a flat list of started routines, resumed in passes guarded against changes.
#include "engine/routine/RoutineRunner.h"

#include <algorithm>

namespace engine {

namespace {
std::uint64_t HostKey(ObjectId id) { return (static_cast<std::uint64_t>(id.index) << 32) | id.generation; }
} // namespace

RoutineRunner::~RoutineRunner() { StopAll(); }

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
    ++hostCounts_[HostKey(host)];
    ++alive_;
    const RoutineId id{ref.serial};
    ++passDepth_; // keep the task in place while its body runs, whatever it starts or stops
    Resume(ref);
    --passDepth_;
    if (passDepth_ == 0) Sweep();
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
    if (!task.root.Valid()) return;
    task.finished = true;
    bySerial_.erase(task.serial);
    task.root.Destroy();
    task.condition = nullptr;
    auto it = hostCounts_.find(HostKey(task.host));
    if (it != hostCounts_.end() && --it->second <= 0) hostCounts_.erase(it);
    --alive_;
}

void RoutineRunner::Stop(RoutineId id) {
    auto it = bySerial_.find(id.serial);
    if (it == bySerial_.end() || it->second->finished) return;
    RoutineTask& task = *it->second;
    if (task.running) {
        task.stopRequested = true;
    } else {
        Finish(task);
    }
    if (passDepth_ == 0) Sweep();
}

void RoutineRunner::StopAllFor(ObjectId host) {
    if (hostCounts_.find(HostKey(host)) == hostCounts_.end()) return;
    ++passDepth_;
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        RoutineTask& task = *tasks_[i];
        if (task.finished || !(task.host == host)) continue;
        if (task.running) {
            task.stopRequested = true;
        } else {
            Finish(task);
        }
    }
    --passDepth_;
    if (passDepth_ == 0) Sweep();
}

void RoutineRunner::StopAll() {
    ++passDepth_;
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        RoutineTask& task = *tasks_[i];
        if (task.running) {
            task.stopRequested = true;
        } else {
            Finish(task);
        }
    }
    --passDepth_;
    if (passDepth_ == 0) Sweep();
}

bool RoutineRunner::Due(const RoutineTask& task) const {
    if (task.suspendFrame >= clock_.FrameCount()) return false; // never in the frame it began waiting
    switch (task.wait) {
    case WaitKind::NextFrame: return true;
    case WaitKind::Seconds: return clock_.Now() + kTimeEpsilon >= task.deadline;
    case WaitKind::RealSeconds: return clock_.UnscaledTime() + kTimeEpsilon >= task.deadline;
    case WaitKind::Until: return task.condition && task.condition();
    case WaitKind::While: return !task.condition || !task.condition();
    case WaitKind::EndOfFrame:
    case WaitKind::Running: return false;
    }
    return false;
}

void RoutineRunner::ResumeAfterUpdate() {
    ++passDepth_;
    const std::size_t count = tasks_.size(); // routines started during the pass wait for the next
    for (std::size_t i = 0; i < count; ++i) {
        RoutineTask& task = *tasks_[i];
        if (!task.finished && !task.running && Due(task)) Resume(task);
    }
    --passDepth_;
    if (passDepth_ == 0) Sweep();
}

void RoutineRunner::ResumeEndOfFrame() {
    ++passDepth_;
    const std::size_t count = tasks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineTask& task = *tasks_[i];
        if (!task.finished && !task.running && task.wait == WaitKind::EndOfFrame) Resume(task);
    }
    --passDepth_;
    if (passDepth_ == 0) Sweep();
}

void RoutineRunner::Sweep() {
    if (tasks_.size() == alive_) return; // nothing ended since the last sweep
    std::erase_if(tasks_, [](const std::unique_ptr<RoutineTask>& t) { return t->finished; });
}

std::size_t RoutineRunner::Count() const { return alive_; }

std::size_t RoutineRunner::CountFor(ObjectId host) const {
    auto it = hostCounts_.find(HostKey(host));
    return it == hostCounts_.end() ? 0 : static_cast<std::size_t>(it->second);
}

} // namespace engine
