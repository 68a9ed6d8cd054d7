// The five tutorial hints: what advances each stage, and what does not.
#include "game/scenes/SceneFixture.h"
#include "screens/PanelRating.h"

#include "core/GamePlayController.h"
#include "engine/ui/Button.h"

#include <array>

using mt::TypeModel;

namespace mttest {
namespace {

// Stage n shows hint n (1 to 5); 6 is the tutorial finished.
enum class Gesture { Tap, Drag, Pinch, ResetView, PartChoice };

// Checks the tutorial as a walk through stages, where the current stage is read back from the
// active hint and the saved KeyTut flag. A case gives a starting stage, one gesture and the stage
// expected afterwards; the parameterised test opens Heart, forces the start, performs the gesture
// and compares. The two plain tests cover the ends: the hint shown on opening, and what finishing
// leaves in the save, the rating prompt and the automatic mode's button.
struct TutorialCase {
    const char* name;
    int from;
    Gesture gesture;
    int to;
};

// Serves plain tests too, which have no parameter, so the helpers take arguments and leave
// GetParam to the parameterised test.
class TutorialTest : public SceneFixture, public ::testing::WithParamInterface<TutorialCase> {
protected:
    // The order gives the stage: index 0 is stage 1, index 4 is stage 5.
    std::array<engine::GameObject*, 5> Hints() const {
        mt::GamePlayController& gp = Play();
        return {gp.tut_Hand_Click.Get(), gp.tut_Hand_Rotate.Get(), gp.tut_Hand_Zoom.Get(),
                gp.tut_Rotate_To_Original_Position.Get(), gp.tut_Tips.Get()};
    }
    // The saved flag outranks the hints; 0 means that the tutorial is unfinished but no hint is
    // active.
    int Stage() const {
        if (save->Load<bool>("KeyTut", false)) return 6;
        const auto hints = Hints();
        for (int i = 0; i < 5; ++i)
            if (hints[static_cast<std::size_t>(i)]->ActiveSelf()) return i + 1;
        return 0;
    }
    // Switches hints only and leaves KeyTut alone, so passing 6 would hide them all without
    // finishing the tutorial.
    void SetStage(int stage) {
        const auto hints = Hints();
        for (int i = 0; i < 5; ++i)
            hints[static_cast<std::size_t>(i)]->SetActive(i + 1 == stage);
    }
    void Perform(Gesture gesture) {
        const double now = world->GetClock().Now();
        switch (gesture) {
        case Gesture::Tap:
            input->Tap(kOffModel, now);
            break;
        case Gesture::Drag:
            input->Sweep({kOffModel, kOffModel + glm::vec2(120, 0)}, now, 0.3);
            break;
        case Gesture::Pinch:
            input->Pinch({360, 700}, 220, 120, now, 0.3);
            break;
        case Gesture::ResetView:
            ASSERT_TRUE(Play().BtnScale->Click());
            break;
        case Gesture::PartChoice:
            Play().SetPartChoose(0);
            break;
        }
        // Outlasts the 0.3 s drag and pinch (30 frames against 18), so their release is handled
        // before the stage is read.
        Seconds(0.5);
    }
};

TEST_F(TutorialTest, FirstFrameOfTheColouringScreenShowsTheTapHint) {
    Open(TypeModel::Heart);
    EXPECT_EQ(Stage(), 1);
}

TEST_P(TutorialTest, EachStageAdvancesOnlyOnItsOwnGesture) {
    Open(TypeModel::Heart);
    // The stage is forced only after these 42 frames, so it overrides any hint change made during
    // them.
    Seconds(0.7);
    SetStage(GetParam().from);
    Perform(GetParam().gesture);
    EXPECT_EQ(Stage(), GetParam().to);
}

// A part choice counts at two stages: it leads from 2 to 3 and from 5 to 6.
INSTANTIATE_TEST_SUITE_P(Cases, TutorialTest,
                         ::testing::Values(TutorialCase{"TapAdvancesStageOne", 1, Gesture::Tap, 2},
                                           TutorialCase{"DragReleaseAdvancesStageTwo", 2, Gesture::Drag, 3},
                                           TutorialCase{"PinchAdvancesStageThree", 3, Gesture::Pinch, 4},
                                           TutorialCase{"ResetViewAdvancesStageFour", 4, Gesture::ResetView, 5},
                                           TutorialCase{"PartChoiceFinishesFromStageFive", 5, Gesture::PartChoice, 6},
                                           TutorialCase{"ResetViewDoesNothingAtStageOne", 1, Gesture::ResetView, 1},
                                           TutorialCase{"TapDoesNothingAtStageThree", 3, Gesture::Tap, 3},
                                           TutorialCase{"PartChoiceAfterTheOpeningsAdvancesStageTwo", 2,
                                                        Gesture::PartChoice, 3}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(TutorialTest, FinishingOffersTheRatingOnceAndShowsTheAutoFillButton) {
    Open(TypeModel::Heart);
    SetStage(5);
    // No frame is stepped before the checks below, so the flags, the button and the prompt must
    // all change within this call.
    Play().SetPartChoose(0);
    EXPECT_TRUE(save->Load<bool>("KeyTut"));
    EXPECT_TRUE(save->Load<bool>("KeyRating"));
    EXPECT_TRUE(Play().BtnAutoFillTest->GetGameObject().ActiveSelf());
    ASSERT_TRUE(Play()._panelRating);
    EXPECT_TRUE(Play()._panelRating->ActiveInHierarchy()) << "the rating prompt is offered";
    Play()._panelRating->GetComponent<mt::PanelRating>()->Hide();
    Leave();
    // A different model shows that the finished state belongs to the player, not to the model it
    // was reached on.
    Open(TypeModel::Car);
    EXPECT_EQ(Stage(), 6) << "no hint comes back";
    EXPECT_TRUE(Play().BtnAutoFillTest->GetGameObject().ActiveSelf()) << "shown at every enabling";
    // The click itself must be accepted; the checks after two frames show that the mode still did
    // not start.
    EXPECT_TRUE(Play().BtnAutoFillTest->Click());
    Frames(2);
    EXPECT_FALSE(Play().isTest) << "no rewarded advertisement is ready: nothing happens";
    EXPECT_FALSE(Play().BtnAutoFillTestOff->GetGameObject().ActiveSelf());
}

} // namespace
} // namespace mttest
