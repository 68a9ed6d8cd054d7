// Asynchronous delays in unscaled milliseconds that resume on the main thread and belong to no host,
// and the queue through which worker threads hand continuations back to the main thread.
#pragma once

#include "engine/core/Clock.h"

#include <coroutine>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// A fire-and-forget coroutine: starts at once, frees itself at its end. It belongs to no scene
// object, so after each co_await it must re-resolve (through handles) every object it touches.
//   AsyncTask Later(Handle<Foo> foo) { co_await AsyncScheduler::Delay(300); if (auto* f = foo.Get()) ... }
// A caller says so where it starts one: Later(foo).Detach(); a bare call does not compile.
struct [[nodiscard]] AsyncTask {
    // The task runs on by itself whatever the caller does; Detach only marks the call site.
    void Detach() const {}

    struct promise_type {
        AsyncTask get_return_object() const noexcept { return {}; }
        std::suspend_never initial_suspend() const noexcept { return {}; }
        std::suspend_never final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const;
    };
};

// Contract: a delay resumes on the main thread in the frame whose unscaled time reaches its end
// (never inside the call that started it), whatever the time scale. Work posted from another
// thread runs on the main thread at the next frame. Delays still pending when the scheduler goes
// away are destroyed with it.
class AsyncScheduler {
public:
    explicit AsyncScheduler(const Clock& clock);
    ~AsyncScheduler();
    AsyncScheduler(const AsyncScheduler&) = delete;
    AsyncScheduler& operator=(const AsyncScheduler&) = delete;

    static AsyncScheduler& Current();

    struct DelayAwaiter {
        int milliseconds;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) const;
        void await_resume() const noexcept {}
    };
    static DelayAwaiter Delay(int milliseconds) { return DelayAwaiter{milliseconds}; }

    // Thread-safe: runs the work on the main thread during the next Run().
    void Post(std::function<void()> work);

    void Run();
    std::size_t PendingDelays() const { return delays_.size(); }

private:
    struct Pending {
        double due;
        std::coroutine_handle<> frame;
    };
    const Clock& clock_;
    AsyncScheduler* previous_;
    std::vector<Pending> delays_;
    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
};

} // namespace engine
