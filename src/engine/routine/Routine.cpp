// The coroutine machinery of timed routines: how a frame suspends on a wait or a nested routine.
#include "engine/routine/Routine.h"

#include "engine/core/Log.h"
#include "engine/routine/RoutineRunner.h"

#include <exception>

namespace engine {

// Moves control between the nested frames of a routine and records in its RoutineTask what it is
// waiting for. A wait stores its kind and deadline there and returns to whoever resumed the frame.
// Awaiting a child makes the child the task's leaf and jumps into it; the child's normal end makes
// the parent the leaf again and jumps back. When the outermost frame ends or a frame fails, the
// task is marked finished and the runner destroys the frames.
Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        Destroy();
        frame_ = std::exchange(other.frame_, {});
    }
    return *this;
}

// The frame must be suspended. Destroying it also destroys the Routine held by a pending nested
// await, so destroying the outermost frame takes the whole chain with it.
void Routine::Destroy() {
    if (frame_) {
        frame_.destroy();
        frame_ = {};
    }
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(HandleType finished) noexcept {
    promise_type& promise = finished.promise();
    RoutineTask* task = promise.task;
    if (task == nullptr) return std::noop_coroutine();
    // After a failure the parent is not resumed, so a try block around its co_await never sees the
    // child's exception.
    if (promise.parent && !task->failed) {
        task->leaf = promise.parent;
        return promise.parent; // the awaiting routine goes on in the same resume
    }
    task->finished = true;
    return std::noop_coroutine();
}

void Routine::WaitAwaiter::await_suspend(HandleType waiting) const noexcept {
    RoutineTask* task = waiting.promise().task;
    if (task == nullptr) return;
    const Clock& clock = task->runner->GetClock();
    task->wait = kind;
    task->suspendFrame = clock.FrameCount();
    // Stored even when empty, which drops the condition left by an earlier wait.
    task->condition = condition;
    if (task->wait == WaitKind::Seconds) task->deadline = clock.Now() + seconds;
    if (task->wait == WaitKind::RealSeconds) task->deadline = clock.UnscaledTime() + seconds;
}

std::coroutine_handle<> NestedRoutineAwaiter::await_suspend(Routine::HandleType parent) noexcept {
    RoutineTask* task = parent.promise().task;
    Routine::promise_type& childPromise = child.Frame().promise();
    childPromise.task = task;
    childPromise.parent = parent;
    if (task != nullptr) {
        // The runner resumes only the leaf, so the child must take that place before it can
        // suspend on a wait.
        task->leaf = child.Frame();
        task->wait = WaitKind::Running;
    }
    return child.Frame();
}

void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error("Routine failed: {}", e.what());
    } catch (...) {
        Log::Error("Routine failed with an unknown error");
    }
    // Runs before the final suspend, where FinalAwaiter reads this flag to decide whether the
    // parent goes on.
    if (task != nullptr) task->failed = true;
}

// The seconds stay a duration here; the deadline is worked out from the clock when the frame
// suspends.
Routine::WaitAwaiter Routine::promise_type::await_transform(const WaitForSeconds& w) const {
    return WaitAwaiter{WaitKind::Seconds, w.seconds, {}};
}
Routine::WaitAwaiter Routine::promise_type::await_transform(const WaitForSecondsRealtime& w) const {
    return WaitAwaiter{WaitKind::RealSeconds, w.seconds, {}};
}
Routine::WaitAwaiter Routine::promise_type::await_transform(const WaitForEndOfFrame&) const {
    return WaitAwaiter{WaitKind::EndOfFrame, 0.0, {}};
}
Routine::WaitAwaiter Routine::promise_type::await_transform(const WaitForNextFrame&) const {
    return WaitAwaiter{WaitKind::NextFrame, 0.0, {}};
}
Routine::WaitAwaiter Routine::promise_type::await_transform(const WaitUntil& w) const {
    return WaitAwaiter{WaitKind::Until, 0.0, w.condition};
}
Routine::WaitAwaiter Routine::promise_type::await_transform(const WaitWhile& w) const {
    return WaitAwaiter{WaitKind::While, 0.0, w.condition};
}

} // namespace engine
