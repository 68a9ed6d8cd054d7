// The completion flow: the last landing, the locked buttons, the finished view and the win sequence.
#include "game/scenes/SceneFixture.h"

#include "audio/SoundController.h"
#include "catalogue/PopupChooseModelController.h"
#include "catalogue/ProcessController.h"
#include "core/GamePlayController.h"
#include "core/ModelController.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "scenes/GameScene.h"
#include "screens/PanelRating.h"
#include "view/PopupUIGamePlay.h"

using mt::TypeModel;
using mt::TypePart;

namespace mttest {
namespace {

// Plays the end of a model on the real scene. One test seeds Heart with a single marble missing,
// taps, and steps the clock through the landing, the locked half second, the saved finish and the
// win sequence. The other seeds a finished record and checks that opening it shows the result at
// once, without running that sequence. Results are read from the play controller, the progress
// record, the HUD, the log and the file on disk.
class CompletionTest : public SceneFixture {
protected:
    // Heart with its first two parts coloured and all but the last marble of the third.
    void SeedOneMarbleLeft() {
        // The parts hold 6, 4 and 3 marbles, so 12 of 13 are coloured and id 2 of Part_3 is the
        // one left.
        Seed(TypeModel::Heart, {{TypePart::Part_1, {{0, 1, 2, 3, 4, 5}, true}},
                                {TypePart::Part_2, {{0, 1, 2, 3}, true}},
                                {TypePart::Part_3, {{0, 1}, true}}});
    }
    mt::PopupUIGamePlay& Hud() const { return *Scene().hud.Get(); }
};

TEST_F(CompletionTest, LastLandingLocksButtonsThenTheFinishedViewFollowsHalfASecondLater) {
    SeedOneMarbleLeft();
    Open(TypeModel::Heart);
    ASSERT_EQ(Play().dataPartChoose->IndexPartChoose, 2);
    input->Tap(kOffModel, world->GetClock().Now());
    // Stops as soon as the lock appears, so the checks below run before the half second is over.
    ASSERT_TRUE(StepUntil([&] { return Play().isLockButton; }, 1.0)) << "locked at the last landing";
    EXPECT_FALSE(Record(TypeModel::Heart)->IsDone);
    EXPECT_NEAR(Play().Process->FillAmount, 1.0f, 1e-6f) << "the bar clamps at full";

    // The click itself is accepted even while locked; only the screen staying open shows that
    // leaving was refused.
    EXPECT_TRUE(Hud().BtnBack->Click());
    Frames(1);
    EXPECT_TRUE(Play().GetGameObject().ActiveSelf()) << "leaving is locked";
    EXPECT_FALSE(Menu().GetGameObject().ActiveSelf());

    Seconds(0.5);
    EXPECT_FALSE(Play().isLockButton);
    EXPECT_TRUE(Model()->isDone);
    EXPECT_TRUE(Record(TypeModel::Heart)->IsDone);
    // A second store opened on the same file sees what was written, not what the game holds in
    // memory.
    engine::SaveStore onDisk(dir / "save.json");
    EXPECT_TRUE(onDisk.Load<mt::DataAllModel>("DataAllModel").Find(TypeModel::Heart)->IsDone) << "saved at the finish";
    EXPECT_TRUE(Hud().fxWin->GetGameObject().ActiveSelf());
    EXPECT_EQ(haptics.Count(platform::HapticPreset::Success), 1);
    EXPECT_EQ(LogCount("LogEvent : finish_model_Heart"), 1);
    EXPECT_EQ(LogCount("level_checkpointcheckpoint_finish_game"), 1);

    // This wait and the 3.5 s one below add up to 4.6 s after the finish, just past the 4.5 s at
    // which the win group appears.
    Seconds(1.1);
    EXPECT_NEAR(Scene().camera->FieldOfView(), 60.0f, 1e-4f);
    EXPECT_FALSE(Hud().GroupShowWin->ActiveSelf());
    Seconds(3.5);
    EXPECT_TRUE(Hud().GroupShowWin->ActiveSelf()) << "4.5 s after the win";
    EXPECT_TRUE(save->Load<bool>("KeyRating"));
    EXPECT_TRUE(Scene().rating->GetGameObject().ActiveSelf()) << "the first win asks for a rating";
    EXPECT_FALSE(Play().popupRVGold->ActiveSelf()) << "the reward waits for the prompt to close";
}

TEST_F(CompletionTest, ReopeningAFinishedModelGoesStraightToTheFinishedView) {
    Seed(TypeModel::Heart,
         {{TypePart::Part_1, {{0, 1, 2, 3, 4, 5}, true}},
          {TypePart::Part_2, {{0, 1, 2, 3}, true}},
          {TypePart::Part_3, {{0, 1, 2}, true}}},
         true);
    // The count keeps growing, so only the difference from here on says anything about this
    // opening.
    const int clicksBefore = Scene().sound->soundSource->OneShotCount();
    Open(TypeModel::Heart);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Part(i)->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Hud().GroupShowWin->ActiveSelf());
    EXPECT_FALSE(Hud().GroupUIPlay->ActiveSelf());
    EXPECT_NEAR(Play().Process->FillAmount, 1.0f, 1e-6f);
    EXPECT_GE(Scene().sound->soundSource->OneShotCount(), clicksBefore + 2) << "the tile's click and the reset view's";
    // Longer than the half second and the 4.5 s of a live finish together, so a completion routine
    // would have logged by now.
    Seconds(6.0);
    EXPECT_EQ(LogCount("finish_model_"), 0) << "no completion routine";
    EXPECT_FALSE(Hud().fxWin->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Play().isPause) << "input unlocked after the reset view";
}

} // namespace
} // namespace mttest
