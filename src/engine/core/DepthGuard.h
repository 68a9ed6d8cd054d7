// Marks a guarded walk (a lifecycle hook, a tween step, a routine pass) as running for one scope.
#pragma once

#include <functional>
#include <utility>

namespace engine {

// While any guard on a counter is alive, the counter is above zero, and code that would disturb
// the walk (freeing a tween slot, erasing a routine, destroying an object) waits instead. Guards
// nest: the last one out runs the deferred work once, so inner walks never flush under an outer one.
//   DepthGuard busy(busy_, [this] { FlushPending(); });
class DepthGuard {
public:
    explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
    DepthGuard(int& depth, std::function<void()> atOutermostExit)
        : depth_(depth), atOutermostExit_(std::move(atOutermostExit)) {
        ++depth_;
    }
    ~DepthGuard() {
        if (--depth_ == 0 && atOutermostExit_) atOutermostExit_();
    }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& depth_;
    std::function<void()> atOutermostExit_;
};

} // namespace engine
