// Every key of the game played through scripted input on the real game scene: buckets, turning, zoom, Space, reset,
// find, back, help and popup focus.
#include "game/scenes/SceneFixture.h"

#include "audio/SoundController.h"
#include "catalogue/PopupChooseModelController.h"
#include "core/GamePlayController.h"
#include "core/ItemColorBucket.h"
#include "core/Marbles.h"
#include "core/ModelController.h"
#include "core/PartTheModel.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "scenes/GameScene.h"
#include "screens/SettingController.h"
#include "view/BackNavigation.h"
#include "view/FindHint.h"
#include "view/HelpOverlay.h"
#include "view/PlayControls.h"
#include "view/PopupFocus.h"
#include "view/PopupStack.h"
#include "view/PopupUIGamePlay.h"
#include "view/RotateWithMouse.h"
#include "view/scaleWithSlider.h"

#include <glm/gtc/quaternion.hpp>

#include <fmt/format.h>

using mt::TypeModel;

namespace mttest {
namespace {

// Keys go through the scripted input as a player's would, and the results are read from the game's
// own objects. Each test starts with no popup open, because an open one takes keys such as Tab,
// Enter and the arrows for itself.
class KeyboardTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Whatever greets a start (the day's gift) is closed first, as a player would.
        while (mt::PopupStack::Top() != nullptr) {
            // Closes one popup per pass and gives it two frames to leave the stack. The loop ends
            // only when the stack is empty, so whatever greets a start has to be closable by going
            // back.
            mt::BackNavigation::Back();
            Frames(2);
        }
    }
    void OpenHeartAtRest() {
        Open(TypeModel::Heart);
        Seconds(0.8); // part 0 has slid in
    }
    // A key (or a chord, "Shift+Tab") pressed now, held for `seconds` (0: a frame), then a frame to settle.
    void Key(const std::string& key, double seconds = 0.0) {
        // The hold length goes into the script entry only when there is one. Key("Right", 0.5)
        // gives an entry with "key": "Right" and "for": 0.5, while Key("R") leaves "for" out.
        const std::string hold = seconds > 0.0 ? fmt::format(R"(, "for": {})", seconds) : "";
        ASSERT_TRUE(
            input->LoadText(fmt::format(R"({{"at": {}, "key": "{}"{}}})", world->GetClock().Now(), key, hold), true));
        // Waits out the hold and three frames more, so both the press and the release have been
        // handled before the caller looks.
        Seconds(seconds + 3 * kFrame);
    }
    void PointAt(glm::vec2 windowPos) {
        // Moves the pointer without pressing. The frame that follows lets the position take effect
        // before a key such as Space uses it.
        world->GetSystem<engine::InputSystem>().PointerMove(windowPos);
        Frames(1);
    }
    mt::ItemColorBucket* Chosen() const { return Play().itemColorBucketChoose.Get(); }
    float FieldOfView() const { return Scene().camera->FieldOfView(); }
    glm::quat ModelRotation() const { return Model()->GetTransform().Rotation(); }
    mt::PlayControls& Controls() const { return *Scene().controls.Get(); }
    mt::PopupFocus& Focus() const { return *Scene().controls->GetGameObject().GetComponent<mt::PopupFocus>(); }
    // Checks the whole chain of parents, so an object that is active itself but sits under a
    // hidden one does not count as shown.
    bool Shown(const engine::Handle<engine::GameObject>& object) const { return object && object->ActiveInHierarchy(); }
};

TEST_F(KeyboardTest, DigitsChooseBucketsByPlaceAndTabCyclesThroughThoseWithMarbles) {
    OpenHeartAtRest();
    ASSERT_EQ(Chosen(), Bucket(0));
    ASSERT_TRUE(Bucket(1)->IsActiveAndEnabled());
    ASSERT_FALSE(Bucket(2)->IsActiveAndEnabled()) << "the part has two colours";
    // Each pair is a key and the bucket expected after it, starting from bucket 0. "3" points at a
    // hidden bucket and "0" at no place, so both keep the choice. Tab and Shift+Tab wrap round at
    // the ends.
    const std::vector<std::pair<std::string, int>> presses = {
        {"2", 1}, {"1", 0}, {"3", 0}, {"0", 0}, {"Tab", 1}, {"Tab", 0}, {"Shift+Tab", 1}, {"Shift+Tab", 0}};
    for (const auto& [key, bucket] : presses) {
        SCOPED_TRACE(key);
        Key(key);
        EXPECT_EQ(Chosen(), Bucket(bucket));
    }
    // With the second bucket at 0, the first is the only one left to cycle to, so Tab comes back
    // to where it started.
    Bucket(1)->Quantity = 0; // every marble of its number has its flight
    Key("Tab");
    EXPECT_EQ(Chosen(), Bucket(0)) << "a bucket with nothing left is passed over";
}

TEST_F(KeyboardTest, ArrowsAndWasdTurnTheModelAsADragThatWayWould) {
    OpenHeartAtRest();
    const glm::vec3 up(0, 1, 0), right(1, 0, 0);
    // A held arrow turns at kTurnDegreesPerSecond; dragging right turns the model about up by a
    // negative angle, dragging up about right by a positive one.
    const float held = 0.5f, degrees = mt::PlayControls::kTurnDegreesPerSecond * held;
    const std::vector<std::tuple<std::string, glm::vec3, float>> keys = {
        {"Right", up, -degrees}, {"D", up, -degrees},   {"Left", up, degrees},     {"A", up, degrees},
        {"Up", right, degrees},  {"W", right, degrees}, {"Down", right, -degrees}, {"S", right, -degrees}};
    for (const auto& [key, axis, angle] : keys) {
        SCOPED_TRACE(key);
        const glm::quat before = ModelRotation();
        Key(key, held);
        // Multiplying by the inverse of the earlier rotation leaves just this key's turn,
        // expressed in world axes. That matters because the turns add up over the loop and the
        // model is not back at rest before each key.
        const glm::quat turn = ModelRotation() * glm::inverse(before);
        const glm::quat expected = glm::angleAxis(glm::radians(angle), axis);
        // For unit quaternions the dot product is the cosine of half the angle between them, so
        // cos 2.5° allows the turn to be up to 5° off.
        EXPECT_GT(std::abs(glm::dot(turn, expected)), std::cos(glm::radians(2.5f))) << "within a frame's turn";
    }
}

TEST_F(KeyboardTest, ZoomKeysStepTheFieldOfViewWithinItsLimitsAndTheSliderFollows) {
    OpenHeartAtRest();
    const mt::scaleWithSlider& slider = *Scene().hud->ScaleWithSlider.Get();
    const float start = FieldOfView();
    const float step = mt::PlayControls::kZoomStepDegrees;
    // Zooming in narrows the field of view, hence the minus sign. Three steps in and three out
    // cancel, which the comparison with the starting value after the loop relies on.
    const std::vector<std::pair<std::string, float>> presses = {{"Plus", -step},    {"PageUp", -step}, {"Minus", step},
                                                                {"PageDown", step}, {"+", -step},      {"-", step}};
    for (const auto& [key, change] : presses) {
        SCOPED_TRACE(key);
        const float before = FieldOfView();
        Key(key);
        EXPECT_NEAR(FieldOfView() - before, change, 1e-3f);
        // Keys and slider drive the same value; if the slider lagged behind, the next drag on it
        // would make the zoom jump.
        EXPECT_NEAR(slider.slider->Value(), FieldOfView(), 1e-3f);
    }
    EXPECT_NEAR(FieldOfView(), start, 1e-3f);
    Key("Plus", 1.0); // held, it runs on after the first step
    // More than one step and a further 10 degrees within a second can come only from repeating
    // while the key is down.
    EXPECT_LT(FieldOfView(), start - step - 10.0f);
    Key("PageUp", 3.0);
    // Three seconds are enough to run into the limit, and the value must stop exactly on it: 10
    // degrees zoomed in, 60 zoomed out.
    EXPECT_FLOAT_EQ(FieldOfView(), 10.0f);
    Key("Minus", 3.0);
    EXPECT_FLOAT_EQ(FieldOfView(), 60.0f);
}

TEST_F(KeyboardTest, SpaceIsAFingerAtThePointerTapToColourHoldToChain) {
    OpenHeartAtRest();
    const int number = Chosen()->Number;
    const mt::Marbles* target = nullptr;
    // Ends with the last marble of the chosen number, whose place on screen the pointer then
    // takes.
    for (int i = 0; i < static_cast<int>(Part(0)->MarblesList.size()); ++i)
        if (Part(0)->MarbleAt(i)->Number == number) target = Part(0)->MarbleAt(i);
    ASSERT_NE(target, nullptr);
    PointAt(WindowPos(*target));
    const int left = Chosen()->Quantity;
    Key("Space"); // as a tap there: one flight, whatever the press landed on
    Seconds(0.2);
    // Exactly one less: the press and the click of the same Space stroke must not each launch a
    // flight.
    EXPECT_EQ(Chosen()->Quantity, left - 1);
}

TEST_F(KeyboardTest, SpaceHeldPastASecondArmsTheChainAndLiftsWithTheKey) {
    OpenHeartAtRest();
    // Off the model there is no marble under the pointer, so the claims come from the chain and
    // not from a press on a marble.
    PointAt(kOffModel);
    Key("Space", 1.3);
    EXPECT_GT(Claimed(0), 1) << "the chain colours on, as a held finger's does";
    EXPECT_EQ(engine::Input::TouchCount(), 0) << "the finger is lifted with the key";
    // The count at release must still hold half a second later, which shows that lifting the key
    // stops the chain.
    const int after = Claimed(0);
    Seconds(0.5);
    EXPECT_EQ(Claimed(0), after);
}

TEST_F(KeyboardTest, RResetsTheViewAsItsButtonDoesAndHAsksForTheFindHint) {
    OpenHeartAtRest();
    const glm::quat rest = ModelRotation();
    Key("Right", 0.5);
    Key("Plus");
    // The view has to be clearly turned before R is pressed, or the return to rest would prove
    // nothing.
    ASSERT_LT(std::abs(glm::dot(ModelRotation(), rest)), 0.99f);
    // The number of one-shot sounds so far; one more after R shows that the key goes through the
    // button, click included.
    const int clicks = Scene().sound->soundSource->OneShotCount();
    Key("R");
    EXPECT_EQ(Scene().sound->soundSource->OneShotCount(), clicks + 1) << "the reset button's click";
    Seconds(2.0);
    EXPECT_GT(std::abs(glm::dot(ModelRotation(), rest)), 0.9999f) << "turned back";

    int finds = 0;
    // Counts requests separately from their result, so the last check can tell that H was ignored
    // and not merely that nothing was found.
    Controls().OnFindRequested([&] { ++finds; });
    Key("H");
    EXPECT_EQ(finds, 1);
    Seconds(mt::FindHint::kTurnSeconds + 0.1);
    const auto* hint = Scene().gamePlay->GetGameObject().GetComponentInChildren<mt::FindHint>();
    ASSERT_NE(hint, nullptr);
    EXPECT_NE(hint->Found(), nullptr) << "H presses the find button";
    Leave(); // off the colouring screen the key asks nothing

    Key("H");
    EXPECT_EQ(finds, 1);
}

// Popup, settings panel and model are left in that order, one layer for each Escape. The last
// press, on the selection screen, must keep it open and not go on to the welcome panel.
TEST_F(KeyboardTest, EscapeClosesTheTopPopupThenTheSettingsThenLeavesTheModelThenDoesNothing) {
    OpenHeartAtRest();
    ASSERT_TRUE(Press("BtnTips"));
    ASSERT_TRUE(Shown(Scene().hud->popupTuT));
    Key("Escape");
    EXPECT_FALSE(Shown(Scene().hud->popupTuT));
    EXPECT_TRUE(Play().GetGameObject().ActiveInHierarchy()) << "one step only";

    mt::SettingController& settings = *Scene().hud->SettingController.Get();
    ASSERT_TRUE(Press("btnSetting"));
    // The panel's state is read from its animator parameter and not from whether its object is
    // active.
    ASSERT_TRUE(settings.animator->GetBool(mt::SettingController::kShowParameter));
    Key("Escape");
    EXPECT_FALSE(settings.animator->GetBool(mt::SettingController::kShowParameter));
    EXPECT_TRUE(Play().GetGameObject().ActiveInHierarchy());

    Key("Escape");
    EXPECT_FALSE(Play().GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(Menu().GetGameObject().ActiveInHierarchy());

    // Nothing is left to close here, so the tiles must stay and the stack must still be empty.
    Key("Escape");
    EXPECT_TRUE(Menu().GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(Scene().welcome->ActiveSelf());
    EXPECT_EQ(mt::PopupStack::Top(), nullptr);
}

TEST_F(KeyboardTest, F1AndQuestionMarkToggleTheHelpAndEscapeClosesIt) {
    const mt::HelpOverlay& help = *Scene().controls->help.Get();
    Key("F1");
    EXPECT_TRUE(help.Shown());
    // The help takes its place on the popup stack, which is what lets Escape close it like any
    // other popup.
    EXPECT_EQ(mt::PopupStack::Top(), &help.GetGameObject());
    Key("?");
    EXPECT_FALSE(help.Shown());
    // The character and the key's name both work as the toggle: F1 opens, "?" closes, "Question"
    // opens again, and Escape closes for good.
    Key("Question");
    EXPECT_TRUE(help.Shown());
    Key("Escape");
    EXPECT_FALSE(help.Shown());
    EXPECT_TRUE(Menu().GetGameObject().ActiveInHierarchy());
}

TEST_F(KeyboardTest, InPopupsTabAndArrowsMoveAVisibleFocusAndEnterPressesIt) {
    OpenHeartAtRest();
    ASSERT_TRUE(Press("BtnColorBg"));
    Seconds(0.5);
    mt::PopupFocus& focus = Focus();
    // Gives "none" when nothing has the focus, so a failure prints a readable name in place of a
    // null access.
    const auto name = [&] { return focus.Focused() ? focus.Focused()->GetGameObject().Name() : std::string("none"); };
    EXPECT_FALSE(focus.RingShown()) << "no ring until the keys are used";
    const glm::quat still = ModelRotation();
    Key("Right", 0.3); // the first key shows the ring where the focus starts; the next ones move it
    EXPECT_TRUE(focus.RingShown());
    EXPECT_EQ(name(), "BtnColorDefault") << "the first button in reading order";
    // The reading order is Default, Close, Save. Arrows stop at the ends, so the second Right
    // stays on Save, while Shift+Tab wraps from Default round to Save. The last Left puts the
    // focus on Close for the Return that follows.
    const std::vector<std::pair<std::string, std::string>> steps = {
        {"Tab", "BtnColorClose"},  {"Right", "BtnColorSave"},        {"Right", "BtnColorSave"},
        {"Left", "BtnColorClose"}, {"Shift+Tab", "BtnColorDefault"}, {"Shift+Tab", "BtnColorSave"},
        {"Left", "BtnColorClose"}};
    for (const auto& [key, focused] : steps) {
        SCOPED_TRACE(key);
        Key(key);
        EXPECT_EQ(name(), focused);
        EXPECT_TRUE(focus.RingShown());
    }
    // The arrow keys also turn the model on the colouring screen, so an open popup has to keep
    // them from reaching it.
    EXPECT_GT(std::abs(glm::dot(ModelRotation(), still)), 0.9999f) << "arrows in a popup do not turn the model";
    Key("Return");
    EXPECT_EQ(mt::PopupStack::Top(), nullptr) << "Close was pressed";
    EXPECT_FALSE(focus.RingShown());

    ASSERT_TRUE(Press("BtnTips"));
    // No Tab or arrow comes first: Enter has to work on the starting focus even though the ring
    // has not been shown yet.
    Key("Enter"); // the tips' only button
    EXPECT_FALSE(Shown(Scene().hud->popupTuT));
}

} // namespace
} // namespace mttest
