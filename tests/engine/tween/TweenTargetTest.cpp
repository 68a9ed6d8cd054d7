// Tweens and their targets: kill by target or id, restart-all, and targets that go away.
#include "TweenFixture.h"

#include "engine/ui/Image.h"

#include <gtest/gtest.h>

using engine::Ease;
using engine::GameObject;
using engine::TweenHandle;
using engine::Tweens;

namespace {

class TweenTargetTest : public mttest::TweenFixture {
protected:
    // A move, a scale and an image fill on one object, and a move on another.
    void StartTweens() {
        // Assigned afresh on each call, because tests that run a table of cases call this once per
        // world.
        a = &MakeObject("a");
        b = &MakeObject("b");
        image = a->GetGameObject().AddComponent<engine::Image>();
        // All four tweens share one counter, so a test reads from it how many completed, not
        // which.
        auto count = [this] { ++completed; };
        Tweens::Move(*a, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete(count).Detach();
        Tweens::ScaleUniform(*a, 3.0f, 1.0f).SetEase(Ease::Linear).OnComplete(count).Detach();
        Tweens::FillAmount(*image, 0.0f, 1.0f).SetEase(Ease::Linear).OnComplete(count).Detach();
        Tweens::Move(*b, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete(count).Detach();
        // Leaves the tweens half way: both moves at x = 0.5, the scale at 2 on its way from 1 to
        // 3, and the fill at 0.5 on its way from 1 to 0.
        Seconds(0.5);
    }
    // These pointers are good only while the world in which StartTweens last ran is alive.
    engine::Transform* a = nullptr;
    engine::Transform* b = nullptr;
    engine::Image* image = nullptr;
    int completed = 0;
};

TEST_F(TweenTargetTest, KillByTransformOrObjectEndsItsTransformTweensOnly) {
    struct Case {
        bool byObject;
        bool complete;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        engine::World w;
        // StartTweens doesn't reset the counter, so the completions of the previous case have to
        // be cleared here.
        completed = 0;
        StartTweens();
        const int killed = c.byObject ? Tweens::Kill(a->GetGameObject(), c.complete) : Tweens::Kill(*a, c.complete);
        // The move and the scale. The image fill sits on the same object but has the component as
        // its target, so neither form of Kill counts it.
        EXPECT_EQ(killed, 2);
        const float x = c.complete ? 1.0f : 0.5f;
        EXPECT_NEAR(a->Position().x, x, 1e-4f);
        EXPECT_NEAR(a->LocalScale().y, c.complete ? 3.0f : 2.0f, 1e-4f);
        EXPECT_EQ(completed, c.complete ? 2 : 0);
        // Survivors go on to 0.75 s, which puts the other object's move at 0.75 and the fill at
        // 0.25.
        Seconds(0.25);
        EXPECT_NEAR(a->Position().x, x, 1e-4f) << "a killed tween moved on";
        EXPECT_NEAR(b->Position().x, 0.75f, 1e-4f) << "another object's tween was killed";
        EXPECT_NEAR(image->FillAmount(), 0.25f, 1e-4f) << "the component's tween was killed";
    }
}

TEST_F(TweenTargetTest, KillByComponentIdAndAll) {
    StartTweens();
    EXPECT_EQ(Tweens::Kill(*image), 1);
    EXPECT_NEAR(image->FillAmount(), 0.5f, 1e-4f);
    // Back to four running tweens after the image's was killed; killing this one by id leaves the
    // three counted below.
    Tweens::Move(*b, {0, 5, 0}, 1.0f).SetId("lift").SetRelative().Detach();
    EXPECT_EQ(Tweens::Kill("lift"), 1);
    EXPECT_EQ(Tweens::Kill("nothing"), 0);
    EXPECT_EQ(Tweens::PlayingCount(), 3);
    EXPECT_EQ(Tweens::KillAll(), 3);
    EXPECT_EQ(Tweens::PlayingCount(), 0);
    // Long enough for the killed tweens to have finished, so a completion from a plain kill would
    // be counted.
    Seconds(1.0);
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTargetTest, RestartAllReplaysLiveTweensWithTheirDelaysAndNotFinishedOnes) {
    engine::Transform& t = MakeObject();
    engine::Transform& quick = MakeObject("quick");
    int slowDone = 0;
    int quickDone = 0;
    // Ends at 1.5 s with its delay. At 1 s it is therefore 0.5 s into its move, at x = 0.5.
    Tweens::Move(t, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnComplete([&] { ++slowDone; }).Detach();
    Tweens::Move(quick, {1, 0, 0}, 0.25f).OnComplete([&] { ++quickDone; }).Detach();
    Seconds(1.0);
    ASSERT_EQ(quickDone, 1);
    ASSERT_NEAR(t.Position().x, 0.5f, 1e-4f);

    // The quick tween has finished and is not brought back, so one tween restarts.
    EXPECT_EQ(Tweens::RestartAll(), 1);
    EXPECT_EQ(t.Position(), glm::vec3(0.0f)); // back at its start at once
    Seconds(0.4);
    EXPECT_EQ(t.Position(), glm::vec3(0.0f)); // waiting out its delay again
    // 0.75 s after the restart, of which 0.5 s was delay: a quarter of the linear move is done.
    Seconds(0.35);
    EXPECT_NEAR(t.Position().x, 0.25f, 1e-4f);
    Seconds(0.75);
    EXPECT_EQ(t.Position(), glm::vec3(1, 0, 0));
    EXPECT_EQ(slowDone, 1);
    EXPECT_EQ(quickDone, 1);
    // Both tweens are finished now, so there is nothing left to restart.
    EXPECT_EQ(Tweens::RestartAll(), 0);
}

TEST_F(TweenTargetTest, TweenWhoseTargetGoesAwayEndsQuietly) {
    struct Case {
        const char* how;
        // A plain function pointer is enough because the lambdas capture nothing. Both targets are
        // passed in, and each case ends the one it is about.
        void (*end)(engine::Transform&, engine::Image&);
    };
    const Case cases[] = {
        {"object destroyed",
         [](engine::Transform& t, engine::Image&) { GameObject::DestroyImmediate(&t.GetGameObject()); }},
        {"object id reissued", [](engine::Transform& t, engine::Image&) { t.GetGameObject().ReissueId(); }},
        {"component destroyed", [](engine::Transform&, engine::Image& i) { GameObject::DestroyImmediate(&i); }},
        {"component id reissued", [](engine::Transform&, engine::Image& i) { i.ReissueId(); }},
    };
    for (const Case& c : cases) {
        engine::World w;
        engine::Transform& t = MakeObject();
        auto* img = t.GetGameObject().AddComponent<engine::Image>();
        int calls = 0;
        auto count = [&] { ++calls; };
        // The start of the case name picks the tween: names beginning with "object" get a move on
        // the transform, all others a fill on the image. A new case has to be named accordingly.
        const bool onObject = std::string(c.how).starts_with("object");
        const TweenHandle h = onObject ? Tweens::Move(t, {1, 0, 0}, 0.5f) : Tweens::FillAmount(*img, 0.0f, 0.5f);
        h.OnUpdate(count).OnComplete(count).Detach();
        Seconds(0.25);
        // Taken before the target goes, so a callback fired by its removal would be noticed as
        // well.
        const int callsBefore = calls;
        c.end(t, *img);
        // Checked before another step runs: the handle has to report the loss of its target at
        // once.
        EXPECT_FALSE(h.IsActive()) << c.how;
        EXPECT_EQ(Tweens::PlayingCount(), 0) << c.how;
        Seconds(0.5);
        EXPECT_EQ(calls, callsBefore) << c.how;
        // Position and fill can be read only in the two reissue cases, where the target still
        // exists under a new id. They show that the tween stopped short and didn't jump to its
        // end.
        if (std::string(c.how) == "object id reissued") {
            EXPECT_LT(t.Position().x, 1.0f);
        }
        if (std::string(c.how) == "component id reissued") {
            EXPECT_GT(img->FillAmount(), 0.0f);
        }
        h.Complete(); // a no-op, not a crash
    }
}

TEST_F(TweenTargetTest, KillWithCompleteOfAGoneTargetRunsNoCallback) {
    engine::Transform& t = MakeObject();
    Tweens::Move(t, {1, 0, 0}, 1.0f).OnComplete([] { FAIL() << "completed a tween of a gone target"; }).Detach();
    engine::GameObject& o = t.GetGameObject();
    // The object stays alive, but the tween no longer finds its target under the old id.
    // Completing it would run the failing callback above.
    o.ReissueId();
    Tweens::KillAll(true);
    EXPECT_EQ(Tweens::PlayingCount(), 0);
}

} // namespace
