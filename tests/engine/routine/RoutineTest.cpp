// Hosted routines, delayed calls and async delays on the game and real clocks.
#include "engine/routine/WaitUtils.h"
#include "engine/scene/World.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using engine::AsyncScheduler;
using engine::AsyncTask;
using engine::GameObject;
using engine::Routine;
using engine::WaitUtils;
using engine::World;
using ::testing::ElementsAre;

namespace {

struct Host : engine::Component {};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override { host = GameObject::Create("host")->AddComponent<Host>(); }
    // Time moves only through these steps of 1/60 s, so 30 frames make half a second however fast
    // the test runs.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(1.0 / 60.0);
    }
    std::vector<std::string> log; // outlives the world, whose teardown still runs hooks
    World world;
    // Not cleared when a test destroys the object, so it must not be used after that; a Handle can
    // tell.
    Host* host = nullptr;
};

// The routine keeps a reference to the log in its frame, so the log has to live for as long as the
// routine may run or be cleaned up.
Routine Steps(std::vector<std::string>& log) {
    log.push_back("begin");
    co_await WaitUtils::Wait0p5Sec;
    log.push_back("after 0.5");
    co_await engine::WaitForNextFrame{};
    log.push_back("next frame");
}

TEST_F(RoutineTest, RunsAtOnceToFirstWaitThenOnGameTime) {
    host->StartCoroutine(Steps(log));
    EXPECT_THAT(log, ElementsAre("begin"));
    // 29 frames come to about 0.483 s, just short of the wait; the 30th reaches 0.5 s.
    Frames(29);
    EXPECT_THAT(log, ElementsAre("begin"));
    Frames(1);
    EXPECT_THAT(log, ElementsAre("begin", "after 0.5"));
    Frames(1);
    EXPECT_THAT(log, ElementsAre("begin", "after 0.5", "next frame"));
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(RoutineTest, ZeroWaitStillEndsOnALaterFrame) {
    // The log is passed as a parameter and not captured: parameters are kept in the coroutine's
    // frame, while captures stay in the lambda object and would dangle if that went first.
    auto body = [](std::vector<std::string>& l) -> Routine {
        co_await engine::WaitForSeconds{0.0f};
        l.push_back("done");
    };
    host->StartCoroutine(body(log));
    EXPECT_TRUE(log.empty());
    Frames(1);
    EXPECT_THAT(log, ElementsAre("done"));
}

TEST_F(RoutineTest, TimeScaleZeroStallsGameTimeWaitsButNotRealtimeOnes) {
    auto scaled = [](std::vector<std::string>& l) -> Routine {
        co_await WaitUtils::Wait1Sec;
        l.push_back("scaled");
    };
    auto real = [](std::vector<std::string>& l) -> Routine {
        co_await engine::WaitForSecondsRealtime{1.0f};
        l.push_back("real");
    };
    host->StartCoroutine(scaled(log));
    host->StartCoroutine(real(log));
    world.GetClock().SetTimeScale(0.0f);
    // Two seconds of unscaled time, ample for the realtime wait of one second, while the game-time
    // wait makes no progress at all.
    Frames(120);
    EXPECT_THAT(log, ElementsAre("real"));
    world.GetClock().SetTimeScale(1.0f);
    // The stalled wait still needs its full second from here, which is 60 frames; one more leaves
    // room for rounding.
    Frames(61);
    EXPECT_THAT(log, ElementsAre("real", "scaled"));
}

Routine Child(std::vector<std::string>& log) {
    log.push_back("child begin");
    co_await engine::WaitForNextFrame{};
    log.push_back("child end");
}

// Awaiting the child runs it at once up to its own first wait, so "child begin" is logged before
// any frame has passed. When the child ends, the parent goes on within the same frame.
Routine Parent(std::vector<std::string>& log) {
    co_await Child(log);
    log.push_back("parent after child");
}

TEST_F(RoutineTest, NestedRoutineResumesItsParentWhenItEnds) {
    host->StartCoroutine(Parent(log));
    EXPECT_THAT(log, ElementsAre("child begin"));
    Frames(1);
    EXPECT_THAT(log, ElementsAre("child begin", "child end", "parent after child"));
}

// Logs when the coroutine frame that holds it is destroyed, whether the body ended or was cut off
// at a wait. It must be built in place, since a copy would log a second time.
struct Guard {
    std::vector<std::string>* log;
    ~Guard() { log->push_back("cleaned"); }
};

Routine Forever(std::vector<std::string>& log) {
    Guard g{&log};
    for (;;)
        co_await engine::WaitForNextFrame{};
}

// Holds a guard of its own besides the one in Forever, so stopping the pair must log "cleaned"
// twice.
Routine NestedForever(std::vector<std::string>& log) {
    Guard g{&log};
    co_await Forever(log);
}

TEST_F(RoutineTest, HostDeactivationOrDestructionStopsRoutinesAndCleansFrames) {
    host->StartCoroutine(NestedForever(log));
    Frames(3);
    host->GetGameObject().SetActive(false);
    // No frame is stepped in between: deactivation itself destroys both the outer and the nested
    // frame.
    EXPECT_THAT(log, ElementsAre("cleaned", "cleaned"));
    EXPECT_EQ(world.Routines().Count(), 0u);

    host->GetGameObject().SetActive(true);
    host->StartCoroutine(Forever(log));
    GameObject::DestroyImmediate(&host->GetGameObject());
    // Two entries from the nested pair and one from the routine started after reactivation.
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(RoutineTest, StartOnInactiveHostIsRefused) {
    host->GetGameObject().SetActive(false);
    auto id = host->StartCoroutine(Steps(log));
    // The id tests false, and the body does not even run to its first wait.
    EXPECT_FALSE(id);
    EXPECT_TRUE(log.empty());
}

TEST_F(RoutineTest, RoutineMayDeactivateOrDestroyItsOwnHost) {
    auto selfDeactivate = [](Host* h, std::vector<std::string>& l) -> Routine {
        Guard g{&l};
        co_await engine::WaitForNextFrame{};
        // The routine is running here, so its frame cannot be freed yet. It carries on to the next
        // wait and is cleaned up there.
        h->GetGameObject().SetActive(false);
        l.push_back("still running until the next wait");
        co_await engine::WaitForNextFrame{};
        l.push_back("never");
    };
    host->StartCoroutine(selfDeactivate(host, log));
    Frames(3);
    EXPECT_THAT(log, ElementsAre("still running until the next wait", "cleaned"));

    log.clear();
    host->GetGameObject().SetActive(true);
    auto selfDestroy = [](Host* h, std::vector<std::string>& l) -> Routine {
        Guard g{&l};
        co_await engine::WaitForNextFrame{};
        // Destroy is deferred, so the routine still reaches the wait below before its host goes
        // away.
        GameObject::Destroy(&h->GetGameObject());
        co_await engine::WaitForNextFrame{};
        l.push_back("never");
    };
    // Taken while the host is alive, because the raw pointer could not show afterwards that the
    // object is gone.
    engine::Handle<Host> handle(host);
    host->StartCoroutine(selfDestroy(host, log));
    Frames(3);
    EXPECT_THAT(log, ElementsAre("cleaned"));
    EXPECT_FALSE(handle);
}

TEST_F(RoutineTest, StopOneLeavesTheOthers) {
    auto counter = [](int& n) -> Routine {
        for (;;) {
            ++n;
            co_await engine::WaitForNextFrame{};
        }
    };
    int a = 0, b = 0;
    auto ida = host->StartCoroutine(counter(a));
    host->StartCoroutine(counter(b));
    Frames(2);
    host->StopCoroutine(ida);
    Frames(2);
    // One count at the start and one in each of the two frames before the stop; the other counter
    // gets two frames more.
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 5);
}

TEST_F(RoutineTest, SharedWaitObjectServesManyRoutinesIndependently) {
    auto waiter = [](int& done) -> Routine {
        co_await WaitUtils::Wait0p8Sec;
        ++done;
    };
    int done = 0;
    host->StartCoroutine(waiter(done));
    // The wait lasts 48 frames, so the first routine ends at frame 48 and the second at frame 72.
    // If the shared object held the progress itself, the two would disturb each other.
    Frames(24); // 0.4 s later a second routine starts waiting on the same object
    host->StartCoroutine(waiter(done));
    Frames(24);
    EXPECT_EQ(done, 1);
    Frames(24);
    EXPECT_EQ(done, 2);
}

TEST_F(RoutineTest, EndOfFrameWaitResumesInTheSameFrame) {
    auto eof = [](World& w, std::vector<std::int64_t>& frames) -> Routine {
        co_await WaitUtils::WaitForFrame;
        frames.push_back(w.GetClock().FrameCount());
    };
    std::vector<std::int64_t> frames;
    struct Starter : engine::Component {
        std::function<void()> f;
        void Update() override {
            // The function is emptied before it is called, so later updates do not start another
            // routine. The check is needed because the component exists before its function is
            // set.
            if (f) std::exchange(f, nullptr)();
        }
    };
    auto* s = host->GetGameObject().AddComponent<Starter>();
    s->f = [&] { host->StartCoroutine(eof(world, frames)); };
    Frames(2);
    // Started from Update in frame 1 and resumed in that same frame; a wait for the next frame
    // would have recorded 2.
    EXPECT_THAT(frames, ElementsAre(1));
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutine) {
    auto bad = []() -> Routine {
        co_await engine::WaitForNextFrame{};
        // Thrown after a wait, so it comes up while the world is stepping and not inside
        // StartCoroutine. The other routine must still finish.
        throw std::runtime_error("bad routine");
    };
    host->StartCoroutine(bad());
    host->StartCoroutine(Steps(log));
    Frames(40);
    EXPECT_THAT(log, ElementsAre("begin", "after 0.5", "next frame"));
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(RoutineTest, DelayedCallsAreNotDeduplicatedAndDieWithTheirHost) {
    int calls = 0;
    host->Invoke([&] { ++calls; }, 0.5f);
    host->Invoke([&] { ++calls; }, 0.5f);
    host->GetGameObject().SetActive(false); // inactive hosts still get their calls
    Frames(31);
    EXPECT_EQ(calls, 2);
    host->Invoke([&] { ++calls; }, 0.5f);
    // Destroying the host drops the third call, which was still pending, so the count stays at 2.
    GameObject::DestroyImmediate(&host->GetGameObject());
    Frames(31);
    EXPECT_EQ(calls, 2);
}

// Takes a Handle by value, so after the delay the task can ask whether the host still exists
// without touching a freed object.
AsyncTask AfterDelay(engine::Handle<Host> host, std::vector<std::string>& log) {
    co_await AsyncScheduler::Delay(300);
    log.push_back(host ? "host alive" : "host gone");
}

TEST_F(RoutineTest, AsyncDelayOutlivesItsCallersHostAndIgnoresTimeScale) {
    AfterDelay(host, log).Detach();
    EXPECT_TRUE(log.empty());
    GameObject::DestroyImmediate(&host->GetGameObject());
    world.GetClock().SetTimeScale(0.0f);
    // The delay of 300 ms takes 18 frames. The test looks after 17 and after 19, so rounding at
    // the exact frame does not matter.
    Frames(17);
    EXPECT_TRUE(log.empty());
    Frames(2);
    EXPECT_THAT(log, ElementsAre("host gone"));
}

TEST_F(RoutineTest, PostedWorkFromAnotherThreadRunsOnTheMainThreadNextFrame) {
    std::thread::id ran;
    std::thread worker([&] { world.Async().Post([&] { ran = std::this_thread::get_id(); }); });
    // Joining first means the work is already queued and no other thread can touch the variable.
    // The default id, which stands for no thread, then shows that posting did not run the work on
    // the worker.
    worker.join();
    EXPECT_TRUE(ran == std::thread::id());
    Frames(1);
    EXPECT_TRUE(ran == std::this_thread::get_id());
}

} // namespace

namespace {

TEST_F(RoutineTest, WaitUntilWrittenInPlaceChecksItsConditionEveryFrame) {
    auto body = [](int& flag, std::vector<std::string>& l) -> Routine {
        // The temporary lives in the coroutine's frame until the await is over, so its condition
        // can be called again each frame. It captures the flag by reference and so sees the later
        // change.
        co_await engine::WaitUntil{[&flag] { return flag > 0; }};
        l.push_back("condition met");
    };
    int flag = 0;
    host->StartCoroutine(body(flag, log));
    Frames(3);
    EXPECT_TRUE(log.empty());
    flag = 1;
    Frames(1);
    EXPECT_THAT(log, ElementsAre("condition met"));
}

} // namespace
