// Delayed calls of a component's method after N seconds of game time (the engine's "Invoke").
#pragma once

#include "engine/core/Clock.h"
#include "engine/core/Object.h"

#include <functional>
#include <vector>

namespace engine {

// Contract: a call runs on the first frame whose game time reaches its due time, in due order
// (ties in scheduling order), as long as its host still exists; calls are not de-duplicated, so
// scheduling the same method twice runs it twice. The host being inactive does not cancel a call;
// destroying it does. Calls scheduled while calls run wait for the next frame.
class DelayedCalls {
public:
    explicit DelayedCalls(const Clock& clock) : clock_(clock) {}

    void Schedule(ObjectId host, float seconds, std::function<void()> call);
    void CancelAll(ObjectId host);
    void Run();
    std::size_t Pending() const { return calls_.size(); }

private:
    struct Call {
        double due;
        std::uint64_t order;
        ObjectId host;
        std::function<void()> call;
    };
    const Clock& clock_;
    std::vector<Call> calls_;
    std::uint64_t nextOrder_ = 0;
};

} // namespace engine
