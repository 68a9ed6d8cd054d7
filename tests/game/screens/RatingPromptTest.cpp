// The rating prompt: when it opens, the star step, the two ways rating goes, its answers and what resumes.
#include "game/screens/PopupFixture.h"

#include "core/GamePlayController.h"
#include "core/ModelController.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "screens/PanelRating.h"
#include "view/PopupUIGamePlay.h"
#include "view/RotateWithMouse.h"

namespace mttest {
namespace {

// Connects the rating prompt to the HUD, the play controller and a reward popup that starts
// hidden. Tests open the prompt through CheckShow, press its buttons while time runs, and then
// read the stored answer, the pause flags and whether the reward came up.
class RatingPromptTest : public PopupFixture {
protected:
    RatingPromptTest() {
        prompt = mt::PanelRating::Build(Canvas());
        prompt->gamePlayController = play;
        hud->_panelRating = prompt;
        reward = engine::GameObject::Create("PopupRVGold");
        // Starts inactive, so finding it active later means that the prompt opened it.
        reward->SetActive(false);
        play->popupRVGold = reward;
    }
    // Opens the prompt and lets its first frame wire the buttons.
    void Open() {
        // CheckShow opens the prompt as well as answering. A failed assertion here leaves only
        // this helper, so the calling test would still run on.
        ASSERT_TRUE(prompt->CheckShow());
        Frames(1);
    }
    // Falls back to 0, the same value as an answer not yet given.
    int ShowRate() const { return prefs->GetInt("IS_SHOW_RATE", 0); }
    bool Paused() const { return play->isPause && play->isPauseAutoFill && rotate->isPause; }
    // Requires all three flags to be clear, just as Paused requires all three to be set. A
    // half-locked game is neither, so testing both catches a forgotten flag.
    bool Resumed() const { return !play->isPause && !play->isPauseAutoFill && !rotate->isPause; }
    // Compares each star's current sprite with the gold one, so the count follows the animation as
    // it runs.
    int GoldStars() const {
        int n = 0;
        for (const auto& star : prompt->_btnArray)
            n += star->GetComponent<engine::Image>()->GetSprite() == prompt->_goldStar ? 1 : 0;
        return n;
    }
    bool IsOpen() const { return prompt->GetGameObject().ActiveSelf(); }

    mt::PanelRating* prompt = nullptr;
    engine::GameObject* reward = nullptr;
};

struct StateCase {
    // Only 1 keeps the prompt shut; 0 and 2 both let it open.
    int isShowRate;
    bool opens;
};

class RatingPromptState : public RatingPromptTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(RatingPromptState, OpensOnlyWhileTheStoredAnswerAllowsIt) {
    const StateCase& c = GetParam();
    prefs->SetInt("IS_SHOW_RATE", c.isShowRate);
    EXPECT_EQ(prompt->CheckShow(), c.opens);
    EXPECT_EQ(IsOpen(), c.opens);
    EXPECT_EQ(Paused(), c.opens);
    EXPECT_EQ(Resumed(), !c.opens);
    if (!c.opens) return;
    EXPECT_EQ(GoldStars(), 0);
    EXPECT_FALSE(prompt->_btnRate->interactable);
    EXPECT_TRUE(prompt->_step1->ActiveSelf());
    EXPECT_FALSE(prompt->_step2->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(States, RatingPromptState,
                         ::testing::Values(StateCase{0, true}, StateCase{1, false}, StateCase{2, true}),
                         [](const auto& tested) { return "IsShowRate" + std::to_string(tested.param.isShowRate); });

TEST_F(RatingPromptTest, ThirdStarLightsOneToThreeAtTenthSecondStepsThenEnablesRate) {
    Open();
    ASSERT_TRUE(engine::Button::Press("Star3"));
    // The first star lights on the press itself. After 0.12 seconds one step of a tenth has
    // passed, and after 0.37 in total the third star is lit and Rate becomes usable.
    EXPECT_EQ(GoldStars(), 1);
    EXPECT_FALSE(prompt->_btnRate->interactable);
    Seconds(0.12);
    EXPECT_EQ(GoldStars(), 2);
    Seconds(0.25);
    EXPECT_EQ(GoldStars(), 3);
    EXPECT_TRUE(prompt->_btnRate->interactable);
    EXPECT_TRUE(IsOpen());
    ASSERT_TRUE(engine::Button::Press("Star2"));
    EXPECT_EQ(GoldStars(), 1) << "a new star press lights again from the first star";
}

struct FewStarsCase {
    const char* name;
    bool modelDone;
};

class RatingFewStars : public RatingPromptTest, public ::testing::WithParamInterface<FewStarsCase> {};

TEST_P(RatingFewStars, RateGoesToFeedbackAndTheRewardOpensOnceOnlyForADoneModel) {
    const FewStarsCase& c = GetParam();
    model->isDone = c.modelDone;
    Open();
    ASSERT_TRUE(engine::Button::Press("Star3"));
    // Long enough for three stars to light, since Rate cannot be pressed before that.
    Seconds(0.4);
    ASSERT_TRUE(engine::Button::Press("_btnRate"));
    // The answer is stored when Rate is pressed, before the feedback step is closed.
    EXPECT_EQ(ShowRate(), 1);
    EXPECT_TRUE(IsOpen());
    EXPECT_FALSE(prompt->_step1->ActiveSelf());
    EXPECT_TRUE(prompt->_step2->ActiveSelf());
    // The reward opens already at this point, behind the prompt, and only for a finished model.
    EXPECT_EQ(reward->ActiveSelf(), c.modelDone);

    // Hidden by hand so that a second opening on No Thanks would be noticed.
    reward->SetActive(false); // the player takes the gold behind the prompt
    ASSERT_TRUE(engine::Button::Press("_btnNoThanks"));
    EXPECT_FALSE(IsOpen());
    EXPECT_TRUE(Resumed());
    EXPECT_FALSE(reward->ActiveSelf()) << "one win, one reward popup";
    // The line must appear once over both presses, so leaving the feedback step may not run the
    // reward check again.
    EXPECT_EQ(LogCount(std::string("Model đó đã done chưa: ") + (c.modelDone ? "True" : "False")), 1);
}

INSTANTIATE_TEST_SUITE_P(Models, RatingFewStars,
                         ::testing::Values(FewStarsCase{"DoneModel", true}, FewStarsCase{"ModelInProgress", false}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(RatingPromptTest, FifthStarAsksTheStoreForAReviewAndClosesOntoTheReward) {
    model->isDone = true;
    Open();
    ASSERT_TRUE(engine::Button::Press("Star5"));
    Seconds(0.3);
    // At 0.3 seconds the stars are still lighting, so nothing has been asked of the store. By 0.7
    // all five are lit, the review is requested and the prompt closes without Rate being pressed.
    EXPECT_LT(GoldStars(), 5);
    EXPECT_TRUE(IsOpen());
    EXPECT_EQ(review.requests, 0);
    Seconds(0.4);
    EXPECT_EQ(GoldStars(), 5);
    EXPECT_EQ(review.requests, 1);
    EXPECT_EQ(ShowRate(), 1);
    EXPECT_FALSE(IsOpen());
    EXPECT_TRUE(Resumed());
    EXPECT_TRUE(reward->ActiveSelf());
}

TEST_F(RatingPromptTest, RatingFiveAsksForTheReviewAndClosesAfterNineTenths) {
    Open();
    // The argument counts from zero, so 4 stands for the fifth star. The request goes out at once,
    // and only the closing waits.
    prompt->RateForUs(4);
    EXPECT_EQ(review.requests, 1);
    // 0.8 and then 0.15 more check at 0.8 and 0.95, either side of the closing at 0.9.
    Seconds(0.8);
    EXPECT_TRUE(IsOpen());
    Seconds(0.15);
    EXPECT_FALSE(IsOpen());
    EXPECT_FALSE(reward->ActiveSelf()) << "the model on show is not done";
}

TEST_F(RatingPromptTest, LaterClearsTheOccasionFlagOnlyAndResumes) {
    // Set to true first, so that reading false afterwards proves that Later cleared it.
    save->Save<bool>("KeyRating", true);
    Open();
    ASSERT_TRUE(engine::Button::Press("_btnLater"));
    EXPECT_FALSE(save->Load<bool>("KeyRating"));
    EXPECT_EQ(ShowRate(), 0);
    EXPECT_FALSE(IsOpen());
    EXPECT_TRUE(Resumed());
    // This call opens the prompt again, which is possible because Later left the stored answer at
    // 0.
    EXPECT_TRUE(prompt->CheckShow()) << "it may come back at the next occasion";
}

TEST_F(RatingPromptTest, NeverAnswersForGood) {
    Open();
    ASSERT_TRUE(engine::Button::Press("_btnNever"));
    EXPECT_EQ(ShowRate(), 1);
    EXPECT_FALSE(IsOpen());
    // The stored 1 makes CheckShow refuse from now on, unlike after Later.
    EXPECT_FALSE(prompt->CheckShow());
}

TEST_F(RatingPromptTest, InputStaysLockedWhileOpenEvenWhenAModelSetUpUnlocksIt) {
    Open();
    // UnLock alone would free the game, so the open prompt has to bring the lock back within the
    // next frame.
    play->UnLock(); // the end of a model's set-up
    Frames(1);
    EXPECT_TRUE(Paused());
    prompt->Hide();
    // One more frame shows that a hidden prompt no longer renews the lock.
    Frames(1);
    EXPECT_TRUE(Resumed());
}

} // namespace
} // namespace mttest
