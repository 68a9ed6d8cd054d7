// Asynchronous delays and main-thread continuations.
#include "engine/routine/AsyncScheduler.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace engine {

namespace {
// Holds suspended coroutine frames until their unscaled due time, plus a locked queue of work
// posted from other threads. Run empties the queue first, then resumes the frames that are due.
// Awaiting a delay finds its scheduler through this pointer, so one must exist by then. Schedulers
// nest: each saves the previous pointer and puts it back, so they must be destroyed in reverse
// order.
AsyncScheduler* current = nullptr;
}

void AsyncTask::promise_type::unhandled_exception() const {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error("Async task failed: {}", e.what());
    } catch (...) {
        Log::Error("Async task failed with an unknown error");
    }
}

AsyncScheduler::AsyncScheduler(const Clock& clock) : clock_(clock), previous_(current) { current = this; }

AsyncScheduler::~AsyncScheduler() {
    for (Pending& p : delays_)
        p.frame.destroy();
    if (current == this) current = previous_;
}

AsyncScheduler& AsyncScheduler::Current() {
    if (current == nullptr) throw std::logic_error("no AsyncScheduler is running");
    return *current;
}

// A 300 ms delay awaited at unscaled time 2.0 is due at 2.3. A negative delay counts as 0 and
// still suspends until Run collects it.
void AsyncScheduler::DelayAwaiter::await_suspend(std::coroutine_handle<> h) const {
    AsyncScheduler& s = Current();
    s.delays_.push_back(Pending{s.clock_.UnscaledTime() + std::max(0, milliseconds) / 1000.0, h});
}

void AsyncScheduler::Post(std::function<void()> work) {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(work));
}

void AsyncScheduler::Run() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(postedMutex_);
        // Swapping the queue out lets the work run unlocked, so it may call Post itself; what it
        // adds waits for the next Run.
        work.swap(posted_);
    }
    for (auto& w : work) {
        try {
            w();
        } catch (const std::exception& e) {
            Log::Error("Main-thread continuation failed: {}", e.what());
        }
    }
    const double now = clock_.UnscaledTime();
    std::vector<Pending> due;
    // Due frames leave delays_ before any is resumed, because a resumed frame may await another
    // delay and grow the vector. They resume in the order they were started, not by due time.
    auto split = std::stable_partition(delays_.begin(), delays_.end(),
                                       [now](const Pending& p) { return p.due > now + kTimeEpsilon; });
    due.assign(split, delays_.end());
    delays_.erase(split, delays_.end());
    for (Pending& p : due)
        p.frame.resume();
}

} // namespace engine
