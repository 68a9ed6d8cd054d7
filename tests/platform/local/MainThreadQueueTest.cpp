// The way back to the main thread: never inside the posting call, timed on unscaled seconds, dropped with its owner.
#include "platform/local/MainThreadQueue.h"

#include "platform/local/LocalFixture.h"

#include <thread>

namespace {

// Checks when queued work runs, on which thread, and when it is discarded. Tests post closures
// that record their run, then step frames or seconds, since the queue is a system of the fixture's
// world and advances with it.
class MainThreadQueueTest : public localtest::LocalFixture {
protected:
    platform::MainThreadQueue& queue = world.GetSystem<platform::MainThreadQueue>();
    std::shared_ptr<const int> owner = std::make_shared<const int>(0);
};

TEST_F(MainThreadQueueTest, PostedWorkRunsAtTheNextFrameAndWorkPostedThenWaitsAnother) {
    std::vector<std::string> ran;
    queue.Post(owner, [&] {
        ran.push_back("first");
        queue.Post(owner, [&] { ran.push_back("second"); });
    });
    EXPECT_TRUE(ran.empty());
    Frames(1);
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
    Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

TEST_F(MainThreadQueueTest, TimedWorkWaitsUnscaledSecondsEvenWhenTheGameIsFrozen) {
    int ran = 0;
    queue.PostAfter(1.0, owner, [&] { ++ran; });
    // Scaled time now stands still, so only unscaled seconds can bring the work to its due time:
    // not at 0.9, but at 1.1.
    world.GetClock().SetTimeScale(0.0f);
    Seconds(0.9);
    EXPECT_EQ(ran, 0);
    Seconds(0.2);
    EXPECT_EQ(ran, 1);
}

TEST_F(MainThreadQueueTest, WorkOfAnOwnerThatWentAwayIsDropped) {
    int ran = 0;
    queue.Post(owner, [&] { ++ran; });
    // Drops the last reference. The queue must therefore not keep the owner alive itself.
    owner.reset();
    Frames(2);
    EXPECT_EQ(ran, 0);
}

TEST_F(MainThreadQueueTest, WorkerThreadsHandWorkToTheMainThread) {
    const std::thread::id main = std::this_thread::get_id();
    std::thread::id ranOn;
    std::thread worker(
        [inbox = queue.Inbox(), &ranOn] { inbox->Push([&ranOn] { ranOn = std::this_thread::get_id(); }); });
    // Joining first guarantees that the push has happened before the frame runs.
    worker.join();
    Frames(1);
    EXPECT_EQ(ranOn, main);
}

} // namespace
