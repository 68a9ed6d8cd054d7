// Delayed calls: a small list ordered at run time; the game schedules only a handful at once.
#include "engine/routine/DelayedCalls.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

// Keeps callbacks with a due game time and a running number; Run takes out the due ones, sorts
// them and calls those whose host still resolves. A negative delay counts as 0.
void DelayedCalls::Schedule(ObjectId host, float seconds, std::function<void()> call) {
    calls_.push_back(Call{clock_.Now() + std::max(0.0f, seconds), nextOrder_++, host, std::move(call)});
}

void DelayedCalls::CancelAll(ObjectId host) {
    std::erase_if(calls_, [host](const Call& c) { return c.host == host; });
}

void DelayedCalls::Run() {
    const double now = clock_.Now();
    std::vector<Call> due;
    auto split = std::stable_partition(calls_.begin(), calls_.end(),
                                       [now](const Call& c) { return c.due > now + kTimeEpsilon; });
    // Moved out before any of them runs, since a call may schedule another and grow calls_.
    std::move(split, calls_.end(), std::back_inserter(due));
    calls_.erase(split, calls_.end());
    std::sort(due.begin(), due.end(),
              [](const Call& a, const Call& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (Call& c : due) {
        // Checked right before each call, as an earlier one in this batch may have destroyed the
        // host.
        if (ObjectTable::Resolve(c.host) == nullptr) continue;
        try {
            c.call();
        } catch (const std::exception& e) {
            Log::Error("Delayed call failed: {}", e.what());
        }
    }
}

} // namespace engine
