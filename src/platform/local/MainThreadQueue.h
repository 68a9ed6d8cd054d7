// Where the local services hand work back to the game's main thread: on a later frame, or after a delay.
#pragma once

#include "engine/scene/FrameSystem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {
class World;
}

namespace platform {

// Thread-safe inbox for worker threads. It outlives its world if it must: work pushed after the
// world has gone is simply never run.
class Mailbox {
public:
    void Push(std::function<void()> work);
    std::vector<std::function<void()>> Take();

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> items_;
};

// A per-world system run before the frame's updates. Work posted during a frame runs at the next
// frame at the earliest, so a service's event never arrives inside the call that caused it; timed
// work waits for unscaled seconds (a service does not stall when the game's time scale is 0).
// Work is tied to a lifetime token: once the token has expired (its service went away) it is dropped.
class MainThreadQueue : public engine::FrameSystem {
public:
    using Token = std::weak_ptr<const void>;

    explicit MainThreadQueue(engine::World& world);

    // The queue of the current world.
    static MainThreadQueue& Current();

    void Post(Token token, std::function<void()> work) { PostAfter(0.0, std::move(token), std::move(work)); }
    void PostAfter(double unscaledSeconds, Token token, std::function<void()> work);
    // For worker threads: what they push runs on the main thread at the next frame.
    std::shared_ptr<Mailbox> Inbox() const { return inbox_; }

    void Step(engine::FramePhase phase) override;
    std::size_t Pending() const { return timed_.size(); }

private:
    struct Timed {
        double due;
        std::int64_t notBeforeFrame;
        std::uint64_t order;
        Token token;
        std::function<void()> work;
    };

    void RunDue();

    engine::World& world_;
    std::shared_ptr<Mailbox> inbox_ = std::make_shared<Mailbox>();
    std::vector<Timed> timed_;
    std::uint64_t nextOrder_ = 0;
};

} // namespace platform
