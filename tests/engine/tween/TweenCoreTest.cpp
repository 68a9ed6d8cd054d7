// Tween timing: duration, default ease, delay and late start capture, time scale, loops, control calls.
#include "TweenFixture.h"

#include <gtest/gtest.h>

using engine::Ease;
using engine::LoopType;
using engine::TweenHandle;
using engine::Tweens;

namespace {

class TweenCoreTest : public mttest::TweenFixture {};

TEST_F(TweenCoreTest, MoveReachesItsEndExactlyAtItsDurationAndCompletesOnce) {
    engine::Transform& t = MakeObject("a", {1, 2, 3});
    int completed = 0;
    const TweenHandle h = Tweens::Move(t, {4, -2, 3}, 0.5f).OnComplete([&] { ++completed; });

    // The tween lasts 30 frames, so after 29 it must be close to its end but not on it.
    Frames(29);
    EXPECT_NE(t.Position(), glm::vec3(4, -2, 3));
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(h.IsPlaying());
    Frames(1);
    EXPECT_EQ(t.Position(), glm::vec3(4, -2, 3));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(h.IsActive());
    // Runs on for another full duration to catch a second completion.
    Frames(30);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenCoreTest, TweenDueOnAFrameBoundaryEndsOnThatFrame) {
    struct Case {
        float duration;
        double frame;
        int frames;
    };
    // Float frame deltas can add up to a hair under the duration.
    for (const Case c : {Case{0.3f, 0.1, 3}, Case{1.1f, 0.1, 11}, Case{0.5f, kFrame, 30}}) {
        engine::Transform& t = MakeObject();
        const TweenHandle h = Tweens::Move(t, {1, 0, 0}, c.duration);
        // Steps the fixture's world directly, because Frames has a fixed delta and these cases
        // bring their own, such as three steps of 0.1 s for a 0.3 s tween.
        for (int i = 0; i < c.frames; ++i)
            world.Step(c.frame);
        EXPECT_FALSE(h.IsActive()) << c.duration;
        EXPECT_EQ(t.Position(), glm::vec3(1, 0, 0)) << c.duration;
    }
}

TEST_F(TweenCoreTest, DefaultEaseIsOutQuad) {
    engine::Transform& eased = MakeObject("eased");
    engine::Transform& linear = MakeObject("linear");
    Tweens::Move(eased, {1, 0, 0}, 1.0f).Detach();
    Tweens::Move(linear, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).Detach();
    Seconds(0.5);
    // OutQuad is 1 - (1 - t)^2, so half way in time gives 1 - 0.25 = 0.75.
    EXPECT_NEAR(eased.Position().x, 0.75f, 1e-4f);
    EXPECT_NEAR(linear.Position().x, 0.5f, 1e-4f);
}

TEST_F(TweenCoreTest, DelayedTweenStartsFromWhereTheTargetIsWhenTheDelayEnds) {
    engine::Transform& t = MakeObject();
    Tweens::Move(t, {4, 0, 0}, 0.5f).SetEase(Ease::Linear).Detach();
    // Both tweens are created while x is 0. The second must read its start only when its delay
    // runs out at 1 s, after the first has brought x to 4.
    Tweens::Move(t, {8, 0, 0}, 0.5f).SetEase(Ease::Linear).SetDelay(1.0f).Detach();

    Seconds(0.75);
    EXPECT_FLOAT_EQ(t.Position().x, 4.0f); // the first is done, the second still waits
    Seconds(0.5);
    // At 1.25 s the second tween is half way through its 0.5 s: 4 + 0.5 * (8 - 4) = 6. A start
    // captured at creation would give 4.
    EXPECT_NEAR(t.Position().x, 6.0f, 1e-4f); // half way from 4, not from 0
    Seconds(0.25);
    EXPECT_FLOAT_EQ(t.Position().x, 8.0f);
}

TEST_F(TweenCoreTest, TimeScaleSlowsOrFreezesTweensUnlessTheyRunOnUnscaledTime) {
    struct Case {
        float timeScale;
        bool unscaled;
        float expected; // after half a second of real time, 1 s linear tween
    };
    const Case cases[] = {{1.0f, false, 0.5f}, {0.5f, false, 0.25f}, {0.0f, false, 0.0f}, {0.0f, true, 0.5f}};
    for (const Case& c : cases) {
        // Has to come before the object: MakeObject and Frames work on the current world. A world
        // per case also keeps the time scale and the tweens of one case out of the next.
        engine::World w;
        engine::Transform& t = MakeObject();
        Tweens::Move(t, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).SetUpdate(c.unscaled).Detach();
        // Set on the case's own clock, not on the fixture's world, and after the tween exists, so
        // the scale must be applied while stepping.
        w.GetClock().SetTimeScale(c.timeScale);
        Frames(30);
        EXPECT_NEAR(t.Position().x, c.expected, 1e-4f) << "scale " << c.timeScale << " unscaled " << c.unscaled;
    }
}

TEST_F(TweenCoreTest, FrozenTweenResumesWithTheTimeScale) {
    engine::Transform& t = MakeObject();
    int completed = 0;
    Tweens::Move(t, {1, 0, 0}, 0.5f).OnComplete([&] { ++completed; }).Detach();
    // Frozen before the first step, so none of the next two seconds may count and the tween still
    // needs its whole 0.5 s afterwards.
    world.GetClock().SetTimeScale(0.0f);
    Seconds(2.0);
    EXPECT_EQ(t.Position(), glm::vec3(0.0f));
    world.GetClock().SetTimeScale(1.0f);
    Seconds(0.5);
    EXPECT_EQ(t.Position(), glm::vec3(1, 0, 0));
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenCoreTest, LoopsRestartOrPlayBackAndForth) {
    struct Case {
        int loops;
        LoopType type;
        float atOneAndAQuarter;
        float atTwo;
        bool activeAtTwo;
    };
    // At 1.25 s a restarting loop is a quarter of the way out again, at 0.25, while a yoyo is a
    // quarter of the way back, at 0.75. At 2 s a finished restart rests on its end, a finished
    // yoyo is back at 0, and the loops still running are at the start of their third pass, also at
    // 0.
    const Case cases[] = {
        {2, LoopType::Restart, 0.25f, 1.0f, false},
        {2, LoopType::Yoyo, 0.75f, 0.0f, false},
        {3, LoopType::Yoyo, 0.75f, 0.0f, true},
        {-1, LoopType::Restart, 0.25f, 0.0f, true},
    };
    for (const Case& c : cases) {
        engine::World w;
        engine::Transform& t = MakeObject();
        int completed = 0;
        const TweenHandle h =
            Tweens::Move(t, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] {
                ++completed;
            });
        // 75 frames are 1.25 s, and the 45 after the first checks bring the total to 2 s.
        Frames(75);
        EXPECT_NEAR(t.Position().x, c.atOneAndAQuarter, 1e-4f) << "loops " << c.loops;
        Frames(45);
        EXPECT_NEAR(t.Position().x, c.atTwo, 1e-4f) << "loops " << c.loops;
        EXPECT_EQ(h.IsActive(), c.activeAtTwo) << "loops " << c.loops;
        // OnComplete belongs to the whole tween, not to a single loop: two loops give one call,
        // and a tween still looping has given none.
        EXPECT_EQ(completed, c.activeAtTwo ? 0 : 1) << "loops " << c.loops;
    }
}

TEST_F(TweenCoreTest, RelativeEndIsAnOffsetFromTheStart) {
    engine::Transform& t = MakeObject("a", {1, 2, 3});
    Tweens::Move(t, {1, 0, -1}, 0.5f).SetRelative().Detach();
    t.SetPosition({10, 0, 0}); // moved before the tween starts: the offset applies from here
    Seconds(0.5);
    // (10, 0, 0) plus (1, 0, -1). Adding the offset to the position at creation would give (2, 2,
    // 2).
    EXPECT_EQ(t.Position(), glm::vec3(11, 0, -1));
}

TEST_F(TweenCoreTest, PausedTweenHoldsUntilPlayed) {
    engine::Transform& t = MakeObject();
    const TweenHandle h = Tweens::Move(t, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Seconds(0.25);
    h.Pause();
    EXPECT_FALSE(h.IsPlaying());
    EXPECT_TRUE(h.IsActive());
    // A paused tween stays active but is not counted as playing.
    EXPECT_EQ(Tweens::PlayingCount(), 0);
    // Longer than the 0.75 s the tween had left, so a pause that leaked time would show.
    Seconds(1.0);
    EXPECT_NEAR(t.Position().x, 0.25f, 1e-4f);
    h.Play();
    EXPECT_EQ(Tweens::PlayingCount(), 1);
    Seconds(0.25);
    EXPECT_NEAR(t.Position().x, 0.5f, 1e-4f);
}

TEST_F(TweenCoreTest, CompleteAndKillWithCompleteJumpToTheEnd) {
    struct Case {
        const char* how;
        int loops;
        float x;       // where the object is left
        int completed; // OnComplete calls
        bool active;
    };
    // Completing a tween of two loops skips straight to its final end with one callback. An
    // endless tween has no end to jump to: Complete leaves it running at 0.25, and Kill(true) ends
    // it there without a callback.
    const Case cases[] = {
        {"complete", 1, 1.0f, 1, false}, {"complete", 2, 1.0f, 1, false},      {"complete", -1, 0.25f, 0, true},
        {"kill", 1, 0.25f, 0, false},    {"kill-complete", 1, 1.0f, 1, false}, {"kill-complete", -1, 0.25f, 0, false},
    };
    for (const Case& c : cases) {
        engine::World w;
        engine::Transform& t = MakeObject();
        int completed = 0;
        const TweenHandle h =
            Tweens::Move(t, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops).OnComplete([&] { ++completed; });
        // A quarter of the 1 s linear tween, which is the 0.25 in the cases that don't jump.
        Frames(15);
        const std::string how = c.how;
        if (how == "complete") h.Complete();
        if (how == "kill") h.Kill();
        if (how == "kill-complete") h.Kill(true);
        EXPECT_NEAR(t.Position().x, c.x, 1e-4f) << how << " loops " << c.loops;
        EXPECT_EQ(completed, c.completed) << how << " loops " << c.loops;
        EXPECT_EQ(h.IsActive(), c.active) << how << " loops " << c.loops;
    }
}

TEST_F(TweenCoreTest, CompletingBeforeTheStartCapturesTheStartFirst) {
    engine::Transform& t = MakeObject("a", {2, 0, 0});
    const TweenHandle h = Tweens::Move(t, {1, 0, 0}, 1.0f).SetRelative().SetDelay(5.0f);
    // The 5 s delay has not run out, so the relative end has no start to build on yet. Completing
    // has to read x = 2 first and then add 1.
    h.Complete();
    EXPECT_EQ(t.Position(), glm::vec3(3, 0, 0));
}

TEST_F(TweenCoreTest, DeadHandlesDoNothingEvenWhenTheirSlotIsReused) {
    engine::Transform& t = MakeObject();
    const TweenHandle old = Tweens::Move(t, {1, 0, 0}, 0.1f);
    Seconds(0.1);
    EXPECT_FALSE(old.IsActive());

    const TweenHandle fresh = Tweens::Move(t, {2, 0, 0}, 1.0f); // takes the freed slot
    // The checks below mean something only if both handles name the same slot: the old one must be
    // turned away by more than its index.
    EXPECT_EQ(fresh.Index(), old.Index());
    old.Kill();
    old.Pause();
    // The setters stay chainable on a dead handle. If the callback did reach the fresh tween, it
    // would fail the test when that tween completes a second later.
    old.SetEase(Ease::Linear).OnComplete([] { FAIL() << "a dead handle set a callback"; }).Detach();
    EXPECT_TRUE(fresh.IsPlaying());
    Seconds(1.0);
    EXPECT_EQ(t.Position(), glm::vec3(2, 0, 0));
    TweenHandle{}.Kill(true); // the empty handle too
}

TEST_F(TweenCoreTest, HandleFromAWorldThatIsGoneDoesNotReachTheNextWorld) {
    TweenHandle stale;
    {
        engine::World first;
        // The handle outlives its world, which is destroyed at the end of this block.
        stale = Tweens::Move(engine::GameObject::Create("a")->GetTransform(), {1, 0, 0}, 1.0f);
    }
    engine::World second;
    engine::Transform& t = engine::GameObject::Create("b")->GetTransform();
    const TweenHandle fresh = Tweens::Move(t, {1, 0, 0}, 1.0f);
    // Equal indices are the precondition here; with different ones the kill below could not hit
    // the new tween anyway.
    ASSERT_EQ(stale.Index(), fresh.Index());
    stale.Kill();
    EXPECT_FALSE(stale.IsActive());
    EXPECT_TRUE(fresh.IsActive());
}

} // namespace
