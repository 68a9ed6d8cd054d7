// The HUD: background colour stored and restored, its panels pausing play, the button lock, the tips popup, leaving.
#include "game/scenes/SceneFixture.h"

#include "audio/SoundController.h"
#include "catalogue/PopupChooseModelController.h"
#include "core/GamePlayController.h"
#include "core/ModelController.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/Image.h"
#include "scenes/GameScene.h"
#include "screens/ColorController.h"
#include "view/PopupUIGamePlay.h"

#include <glm/gtc/epsilon.hpp>

using mt::TypeModel;

namespace mttest {
namespace {

// Opens a model in the full game scene and works the HUD through its named buttons, then checks
// the picker, the images, the saved colour and the play controller's pause flags. The helpers read
// live state on each call, so a value needed for comparison later is copied before the action.
// Most tests let a frame pass after Open, since the HUD stores its colour on its first frame.
class PopupUIGamePlayTest : public SceneFixture {
protected:
    mt::PopupUIGamePlay& Hud() const { return *Scene().hud.Get(); }
    engine::ColorPicker& Picker() const { return *Hud().picker.Get(); }
    std::optional<glm::vec4> StoredColour() const {
        glm::vec4 c;
        const char* keys[] = {"ColorR", "ColorG", "ColorB", "ColorA"};
        for (int i = 0; i < 4; ++i) {
            // One missing key makes the whole colour count as not stored, so a half-written colour
            // cannot pass.
            if (!save->KeyExists(keys[i])) return std::nullopt;
            c[i] = save->Load<float>(keys[i]);
        }
        return c;
    }
    // A running total of one-shot sounds. Tests compare it before and after a press instead of
    // expecting a fixed number.
    int Clicks() const { return Scene().sound->soundSource->OneShotCount(); }
    bool InputShown() const { return Hud().InputController->ActiveSelf(); }
    static bool Same(glm::vec4 a, glm::vec4 b) { return glm::all(glm::epsilonEqual(a, b, 1e-6f)); }
};

TEST_F(PopupUIGamePlayTest, FirstFrameStoresThePickersColourAndALaterStartRestoresIt) {
    EXPECT_FALSE(StoredColour()) << "nothing before the HUD has shown";
    Open(TypeModel::Heart);
    Frames(1);
    ASSERT_TRUE(StoredColour());
    EXPECT_TRUE(Same(*StoredColour(), mt::ColorController::kDefaultColor));
    EXPECT_TRUE(Same(Hud().imgBG->Color(), mt::ColorController::kDefaultColor));
    EXPECT_TRUE(Same(Hud().imgBg2->Color(), mt::ColorController::kDefaultColor));

    const glm::vec4 chosen{0.2f, 0.4f, 0.6f, 1.0f};
    // The game is shut down before its save file is written from outside, and the inner block ends
    // the second store before Launch starts the game again.
    Shutdown();
    {
        engine::SaveStore store(dir / "save.json");
        store.Save("ColorR", chosen.r);
        store.Save("ColorG", chosen.g);
        store.Save("ColorB", chosen.b);
        store.Save("ColorA", chosen.a);
    }
    Launch();
    Open(TypeModel::Heart);
    Frames(1);
    EXPECT_TRUE(Same(Picker().CurrentColor(), chosen));
    EXPECT_TRUE(Same(Hud().imgBG->Color(), chosen));
    EXPECT_TRUE(Same(Hud().imgPrevew->Color(), chosen)) << "the preview follows the picker";
    EXPECT_TRUE(Same(*StoredColour(), chosen));
}

TEST_F(PopupUIGamePlayTest, ColourPanelPausesAndClosingWithoutSavingTakesThePickBack) {
    Open(TypeModel::Heart);
    Frames(1);
    // Copied now, because the pick below changes the picker, and closing must lead back to this
    // value.
    const glm::vec4 before = Hud().imgBG->Color();
    ASSERT_TRUE(Press("BtnColorBg"));
    EXPECT_TRUE(Play().isPauseAutoFill);
    EXPECT_TRUE(Play().isPause);
    EXPECT_TRUE(Play().bloeckPanel->ActiveSelf());
    EXPECT_FALSE(InputShown());
    EXPECT_TRUE(Picker().GetGameObject().ActiveInHierarchy());

    Picker().SetCurrentColor({1.0f, 0.5f, 0.0f, 1.0f});
    // The preview follows the pick at once, while the stored colour still has to equal the old one
    // after closing.
    EXPECT_TRUE(Same(Hud().imgPrevew->Color(), {1.0f, 0.5f, 0.0f, 1.0f}));
    ASSERT_TRUE(Press("BtnColorClose"));
    EXPECT_TRUE(Same(Picker().CurrentColor(), before));
    EXPECT_TRUE(Same(Hud().imgBG->Color(), before));
    EXPECT_TRUE(Same(*StoredColour(), before)) << "nothing stored";
    EXPECT_TRUE(InputShown());
    EXPECT_FALSE(Play().isPause);
    EXPECT_FALSE(Play().isPauseAutoFill);
}

TEST_F(PopupUIGamePlayTest, TipsPopupPausesPlayAndItsGotItGivesEverythingBack) {
    // Marks the tutorial as unfinished, so that the press on the tips button has something to end.
    save->Save("KeyTut", false);
    save->Save("KeyRating", true); // already offered: ending the tutorial opens no rating prompt
    Open(TypeModel::Heart);
    Frames(1);
    // Jumps to the last hint by hand: the hand hint is switched off and the tips hint on, without
    // playing the steps between.
    Play().tut_Hand_Click->SetActive(false);
    Play().tut_Tips->SetActive(true); // the last hint: the tips button ends the tutorial
    const int clicks = Clicks();
    ASSERT_TRUE(Press("BtnTips"));
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_TRUE(Hud().popupTuT->ActiveSelf());
    EXPECT_TRUE(Play().isPause);
    EXPECT_TRUE(Play().isPauseAutoFill);
    EXPECT_FALSE(InputShown());
    // One press does two things: it opens the popup with play paused, and it records the tutorial
    // as done and hides its hint.
    EXPECT_TRUE(save->Load<bool>("KeyTut"));
    EXPECT_FALSE(Play().tut_Tips->ActiveSelf());

    ASSERT_TRUE(Press("BtnCloseTuT"));
    EXPECT_FALSE(Hud().popupTuT->ActiveSelf());
    EXPECT_FALSE(Play().isPause);
    EXPECT_FALSE(Play().isPauseAutoFill);
    EXPECT_TRUE(InputShown());
}

// While the play controller locks the buttons, none of the four reacts, not even with a click.
class LockedButton : public PopupUIGamePlayTest, public ::testing::WithParamInterface<const char*> {};

// Runs once for each button name in the list below. A button can act in several ways, so the test
// checks them all: no sound, no return to the menu, no popup, no colour panel and no pause.
TEST_P(LockedButton, DoesNothingAtAll) {
    Open(TypeModel::Heart);
    Frames(1);
    Hud().GroupShowWin->SetActive(true); // Home sits in the win group: show both for the presses
    Play().isLockButton = true;
    const int clicks = Clicks();
    // The press itself reports success, which shows that the button was there to be pressed. The
    // lock holds back its effects, not the press.
    EXPECT_TRUE(engine::Button::Press(GetParam()));
    Frames(1);
    EXPECT_EQ(Clicks(), clicks);
    EXPECT_TRUE(Play().GetGameObject().ActiveSelf());
    EXPECT_FALSE(Menu().GetGameObject().ActiveSelf());
    EXPECT_FALSE(Hud().popupTuT->ActiveSelf());
    EXPECT_FALSE(Picker().GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(InputShown());
    EXPECT_FALSE(Play().isPauseAutoFill);
}

INSTANTIATE_TEST_SUITE_P(Hud, LockedButton, ::testing::Values("BtnBack", "BtnHome", "BtnColorBg", "BtnTips"));

TEST_F(PopupUIGamePlayTest, LeavingPutsTheLaunchPointsBackUnderThePlayController) {
    // Local positions are recorded before a model is opened, while the points are still under the
    // play controller.
    std::vector<glm::vec3> rest;
    for (const auto& point : Play().ListPostion)
        rest.push_back(point->GetTransform().LocalPosition());
    Open(TypeModel::Heart);
    for (const auto& point : Play().ListPostion)
        ASSERT_EQ(point->GetTransform().Parent(), &Model()->GetTransform()) << "in the model while it is open";
    // The points are the model's children here, so they turn with it. Moving them back with their
    // world pose kept would leave them displaced and rotated.
    Model()->GetTransform().SetLocalEulerAngles({20.0f, 40.0f, 0.0f}); // as a drag leaves it
    Leave();
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const engine::Transform& t = Play().ListPostion[i]->GetTransform();
        EXPECT_EQ(t.Parent(), &Play().GetTransform());
        // Compares a world position with a recorded local one. The two agree only while the play
        // controller adds no offset, rotation or scale of its own.
        EXPECT_TRUE(glm::all(glm::epsilonEqual(t.Position(), rest[i], 1e-4f)));
        EXPECT_TRUE(glm::all(glm::epsilonEqual(t.LocalEulerAngles(), glm::vec3(0.0f), 1e-3f)));
        EXPECT_EQ(t.LocalScale(), glm::vec3(1.0f));
    }
    EXPECT_TRUE(Menu().GetGameObject().ActiveSelf());
    EXPECT_FALSE(Hud().GetGameObject().ActiveSelf());
    EXPECT_FALSE(Play().GetGameObject().ActiveSelf());
}

} // namespace
} // namespace mttest
