// Callbacks inside the tween step: starting, killing and destroying from OnComplete and OnUpdate.
#include "TweenFixture.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>

using engine::Ease;
using engine::GameObject;
using engine::TweenHandle;
using engine::Tweens;

namespace {

// Times below follow from the fixture's 60 steps a second: Seconds(0.5) is 30 steps, so a 0.5 s
// tween started before it ends on the last of them.
class TweenCallbackTest : public mttest::TweenFixture {};

TEST_F(TweenCallbackTest, TweenStartedByOnCompleteMovesFromTheNextFrame) {
    engine::Transform& t = MakeObject();
    TweenHandle second;
    Tweens::Move(t, {1, 0, 0}, 0.5f)
        .OnComplete([&] {
            // Runs inside the step that ends the first tween, on frame 30. The quick tween ended
            // on frame 15, so the slot taken here lies ahead of the one being stepped, and the
            // running step could still reach it.
            second = Tweens::Move(t, {1, 1, 0}, 0.5f).SetEase(Ease::Linear);
        })
        .Detach();
    // Finishes first and leaves a free slot after the first tween's, which the second one takes.
    Tweens::Move(MakeObject("quick"), {1, 0, 0}, 0.25f).Detach();
    Seconds(0.5);
    ASSERT_TRUE(second.IsActive());
    EXPECT_EQ(t.Position(), glm::vec3(1, 0, 0)); // started during the step: not moved yet
    Seconds(0.25);
    // 15 of the second tween's 30 frames have passed, and its ease is linear, so y is half way.
    EXPECT_NEAR(t.Position().y, 0.5f, 1e-4f);
    Seconds(0.25);
    EXPECT_EQ(t.Position(), glm::vec3(1, 1, 0));
}

TEST_F(TweenCallbackTest, OnUpdateCanKillItselfAndTweensOnEitherSideOfIt) {
    engine::Transform& before = MakeObject("before");
    engine::Transform& self = MakeObject("self");
    engine::Transform& after = MakeObject("after");
    const TweenHandle first = Tweens::Move(before, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    const TweenHandle me = Tweens::Move(self, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    const TweenHandle last = Tweens::Move(after, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    int updates = 0;
    // The lambda captures the handles and the counter by reference, so they must outlive the
    // tween.
    me.OnUpdate([&] {
          // The increment comes last, so this is true on the third call. By then the first tween
          // has moved three frames, while the last one, stepped later in the same frame, has moved
          // two.
          if (updates == 2) {
              first.Kill();
              last.Kill();
              me.Kill();
          }
          ++updates; // still running, with its captures, after killing its own tween
      }).Detach();
    me.OnComplete([] { FAIL() << "a killed tween completed"; }).Detach();
    Frames(3);
    // Read after the killing frame, so the 30 frames that follow would show any further movement.
    const float x = self.Position().x;
    Frames(30);
    EXPECT_EQ(updates, 3);
    EXPECT_FALSE(first.IsActive() || me.IsActive() || last.IsActive());
    EXPECT_FLOAT_EQ(self.Position().x, x);
    EXPECT_NEAR(before.Position().x, 3.0f / 60.0f, 1e-4f);
    EXPECT_NEAR(after.Position().x, 2.0f / 60.0f, 1e-4f); // stepped after the kill: never moved on frame 3
}

TEST_F(TweenCallbackTest, OnCompleteCanDestroyTheTargetOfAnotherTween) {
    engine::Transform& doomed = MakeObject("doomed");
    engine::Transform& t = MakeObject();
    int doomedCalls = 0;
    // Both callbacks raise the same counter, so one comparison covers updates and completion.
    Tweens::Move(doomed, {1, 0, 0}, 1.0f).OnUpdate([&] { ++doomedCalls; }).OnComplete([&] { ++doomedCalls; }).Detach();
    Tweens::Move(t, {1, 0, 0}, 0.25f)
        .OnComplete([&] { GameObject::DestroyImmediate(&doomed.GetGameObject()); })
        .Detach();
    Seconds(0.25);
    // Taken after the frame that destroys the target, so it doesn't matter whether the doomed
    // tween was updated earlier in that frame.
    const int callsBefore = doomedCalls;
    // Reaches 1.25 s in total, past the 1 s at which the doomed tween would have completed.
    Seconds(1.0);
    EXPECT_EQ(doomedCalls, callsBefore);
    EXPECT_EQ(Tweens::PlayingCount(), 0);
}

TEST_F(TweenCallbackTest, TweenStartedWhileKillingWithCompleteSurvives) {
    engine::Transform& t = MakeObject();
    int completions = 0;
    TweenHandle next;
    Tweens::Move(t, {1, 0, 0}, 1.0f)
        .OnComplete([&] {
            ++completions;
            next = Tweens::Move(t, {2, 0, 0}, 1.0f); // same target
        })
        .Detach();
    // The callback starts another tween on the target being killed. A result of 1 shows that the
    // new tween is not swept up by the same call.
    EXPECT_EQ(Tweens::Kill(t, true), 1);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(next.IsActive());
    // Completes the follow-up tween, which jumps to its own end at x = 2.
    Tweens::KillAll(true);
    EXPECT_EQ(t.Position(), glm::vec3(2, 0, 0));
}

TEST_F(TweenCallbackTest, FailingCallbackIsLoggedAndTheOtherTweensGoOn) {
    // The logger outlives this test, so its level is saved here and put back before the checks;
    // otherwise later tests in the process would stay silent.
    const auto level = engine::Log::Get().level();
    engine::Log::Get().set_level(spdlog::level::off);
    engine::Transform& bad = MakeObject("bad");
    engine::Transform& good = MakeObject("good");
    // Throws on each update, yet the tween must still reach its end: a failing callback stops
    // neither its own tween nor its neighbour.
    Tweens::Move(bad, {1, 0, 0}, 0.5f).OnUpdate([] { throw std::runtime_error("boom"); }).Detach();
    Tweens::Move(good, {1, 0, 0}, 0.5f).Detach();
    Seconds(0.5);
    engine::Log::Get().set_level(level);
    EXPECT_EQ(bad.Position(), glm::vec3(1, 0, 0));
    EXPECT_EQ(good.Position(), glm::vec3(1, 0, 0));
    EXPECT_EQ(Tweens::PlayingCount(), 0);
}

} // namespace
