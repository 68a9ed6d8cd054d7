// Timed routines: C++20 coroutines hosted by a component and resumed by the RoutineRunner.
#pragma once

#include "engine/routine/Waits.h"

#include <coroutine>
#include <utility>

namespace engine {

struct RoutineTask;
struct NestedRoutineAwaiter;

// The return type of a timed routine body:
//   Routine Blink() { co_await WaitUtils::Wait1Sec; ... co_await Child(); }
// A Routine owns its frame until it is handed to a runner (StartCoroutine) or awaited by another
// routine (then it runs nested, and the awaiting routine resumes when it ends). Stopping a routine
// destroys its frame and every nested frame below it, so locals clean up by RAII.
// Inside a routine, co_await accepts the waits of Waits.h and another Routine; nothing else.
// A Routine dropped unstarted never runs, hence [[nodiscard]].
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using HandleType = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(HandleType finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct WaitAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(HandleType waiting) const noexcept;
        void await_resume() const noexcept {}
        WaitKind kind;
        double seconds;
        std::function<bool()> condition;
    };

    struct promise_type {
        RoutineTask* task = nullptr;
        HandleType parent;

        Routine get_return_object() { return Routine(HandleType::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception();

        WaitAwaiter await_transform(const WaitForSeconds& w) const;
        WaitAwaiter await_transform(const WaitForSecondsRealtime& w) const;
        WaitAwaiter await_transform(const WaitForEndOfFrame& w) const;
        WaitAwaiter await_transform(const WaitForNextFrame& w) const;
        WaitAwaiter await_transform(const WaitUntil& w) const;
        WaitAwaiter await_transform(const WaitWhile& w) const;
        NestedRoutineAwaiter await_transform(Routine&& child) const;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(frame_); }
    bool Done() const { return frame_ && frame_.done(); }
    void Destroy();
    HandleType Frame() const { return frame_; }

private:
    explicit Routine(HandleType frame) : frame_(frame) {}
    HandleType frame_;
};

// Awaiting a routine inside a routine runs it nested: it starts at once, and the awaiting
// routine resumes in the same step in which the nested one ends.
struct NestedRoutineAwaiter {
    bool await_ready() const noexcept { return !child.Valid() || child.Done(); }
    std::coroutine_handle<> await_suspend(Routine::HandleType parent) noexcept;
    void await_resume() const noexcept {}
    Routine child;
};

inline NestedRoutineAwaiter Routine::promise_type::await_transform(Routine&& child) const {
    return NestedRoutineAwaiter{std::move(child)};
}

} // namespace engine
