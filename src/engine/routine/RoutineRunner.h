// Runs hosted routines: starts them, resumes them when their waits are over, stops them.
#pragma once

#include "engine/core/Clock.h"
#include "engine/core/DepthGuard.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

// Identifies one started routine, for StopCoroutine. Empty when the start was refused.
struct RoutineId {
    std::uint64_t serial = 0;
    explicit operator bool() const { return serial != 0; }
};

struct RoutineTask {
    Routine root;
    ObjectId host;
    std::uint64_t serial = 0;
    std::coroutine_handle<> leaf; // the innermost frame, the one that is suspended
    WaitKind wait = WaitKind::Running;
    double deadline = 0.0;
    std::int64_t suspendFrame = 0;
    std::function<bool()> condition;
    bool running = false;  // being resumed right now
    bool finished = false; // ended, stopped or failed: its frame is destroyed or about to be
    bool failed = false;   // an exception escaped one of its frames
    bool stopRequested = false;
    class RoutineRunner* runner = nullptr;
};

// Contract:
// - Start runs the body at once up to its first suspension (or to its end).
// - A wait ends on a later frame than the one it began in, once its time has passed; game-time
//   waits stall while the time scale is 0.
// - NextFrame, Seconds, RealSeconds, Until and While resume in ResumeAfterUpdate (once a frame,
//   after the components' updates); EndOfFrame resumes in ResumeEndOfFrame.
// - Stop destroys the routine's frames at once, unless the routine is the one running: then its
//   frames are destroyed as soon as it suspends, so a routine may stop or deactivate its own host.
// - An exception escaping a routine is logged and ends that routine only.
class RoutineRunner {
public:
    explicit RoutineRunner(const Clock& clock) : clock_(clock) {}
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    RoutineId Start(Routine routine, ObjectId host);
    void Stop(RoutineId id);
    void StopAllFor(ObjectId host);
    void StopAll();

    void ResumeAfterUpdate();
    void ResumeEndOfFrame();

    std::size_t Count() const; // routines still alive
    std::size_t CountFor(ObjectId host) const;
    const Clock& GetClock() const { return clock_; }

private:
    friend class Routine;
    // While a pass walks the task list, ended tasks stay in it; the outermost pass sweeps them.
    DepthGuard Pass();
    void Resume(RoutineTask& task);
    void StopTask(RoutineTask& task);
    template <class Match>
    void StopWhere(Match match);
    void Finish(RoutineTask& task);
    void Sweep();
    bool Due(const RoutineTask& task) const;

    const Clock& clock_;
    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    std::unordered_map<std::uint64_t, int> hostCounts_;
    std::unordered_map<std::uint64_t, RoutineTask*> bySerial_;
    std::uint64_t nextSerial_ = 1;
    int passDepth_ = 0;
    std::size_t alive_ = 0;
};

} // namespace engine
