// The game controller on the real game scene: sticks turn and aim, triggers zoom, A colours, shoulders cycle, B backs,
// Y finds, the D-pad moves popup focus.
#include "game/scenes/SceneFixture.h"

#include "core/GamePlayController.h"
#include "core/ItemColorBucket.h"
#include "core/ModelController.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "scenes/GameScene.h"
#include "view/BackNavigation.h"
#include "view/PadCursor.h"
#include "view/PlayControls.h"
#include "view/PopupFocus.h"
#include "view/PopupStack.h"
#include "view/PopupUIGamePlay.h"

#include <glm/gtc/quaternion.hpp>

#include <fmt/format.h>

using mt::TypeModel;

namespace mttest {
namespace {

// Drives the colouring screen through controller input. Button and Axis write a small JSON script
// stamped with the current clock time, load it, and run enough frames for it to play out, so a
// test can check the result on the next line. SetUp first closes whatever popups are open and lets
// Heart settle, because a popup would take the input meant for the model. Results are read from
// the model's rotation, the camera, the cursor, the chosen bucket and the popup stack.
class ControllerTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Goes round until the stack is empty, with two frames after each Back for the popup to
        // close.
        while (mt::PopupStack::Top() != nullptr) {
            mt::BackNavigation::Back();
            Frames(2);
        }
        Open(TypeModel::Heart);
        Seconds(0.8);
    }
    // A controller button pressed now (held for `seconds`, 0: a frame), then a few frames.
    void Button(const std::string& button, double seconds = 0.0) {
        // Without a hold time the "for" field is left out. Button("A", 1.3) loads {"at": now,
        // "pad": "A", "for": 1.3}; the doubled braces below are fmt's escape for single ones.
        const std::string hold = seconds > 0.0 ? fmt::format(R"(, "for": {})", seconds) : "";
        ASSERT_TRUE(input->LoadText(fmt::format(R"({{"at": {}, "pad": "{}"{}}})", Now(), button, hold), true));
        // Three frames beyond the hold let the release be handled too.
        Seconds(seconds + 3 * kFrame);
    }
    // An axis held at a value for `seconds`, then back at rest.
    void Axis(const std::string& axis, float value, double seconds) {
        ASSERT_TRUE(input->LoadText(
            fmt::format(R"({{"at": {}, "axis": "{}", "value": {}, "for": {}}})", Now(), axis, value, seconds), true));
        Seconds(seconds + 3 * kFrame);
    }
    double Now() const { return world->GetClock().Now(); }
    mt::ItemColorBucket* Chosen() const { return Play().itemColorBucketChoose.Get(); }
    glm::quat ModelRotation() const { return Model()->GetTransform().Rotation(); }
    mt::PadCursor& Cursor() const { return *Scene().controls->GetGameObject().GetComponent<mt::PadCursor>(); }
};

TEST_F(ControllerTest, TheLeftStickTurnsTheModelAndTheTriggersZoom) {
    const glm::quat before = ModelRotation();
    Axis("LeftX", 1.0f, 0.5);
    // Multiplying by the inverse of the earlier rotation leaves just the turn made in between,
    // about the world's axes.
    const glm::quat turn = ModelRotation() * glm::inverse(before);
    const float degrees = -mt::PlayControls::kStickTurnDegreesPerSecond * 0.5f; // as dragging right
    // The dot product of two unit quaternions is the cosine of half the angle between them, so 3.5
    // degrees here allows an error of 7. The absolute value is needed because q and -q are the
    // same rotation.
    EXPECT_GT(std::abs(glm::dot(turn, glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)))),
              std::cos(glm::radians(3.5f)));

    const float start = Scene().camera->FieldOfView();
    Axis("RightTrigger", 1.0f, 0.5);
    const float zoomed = Scene().camera->FieldOfView();
    EXPECT_NEAR(zoomed, start - mt::PlayControls::kZoomDegreesPerSecond * 0.5f, 1.0f);
    Axis("LeftTrigger", 0.5f, 0.5);
    // Half a trigger for half a second gives 0.5 * 0.5 = 0.25 s worth of full zoom, in the other
    // direction.
    EXPECT_NEAR(Scene().camera->FieldOfView(), zoomed + mt::PlayControls::kZoomDegreesPerSecond * 0.25f, 1.0f);
}

TEST_F(ControllerTest, TheRightStickMovesAVisibleCursorThatAPressesAt) {
    engine::InputSystem& system = world->GetSystem<engine::InputSystem>();
    system.PointerMove({360.0f, 100.0f}); // the pointer starts at the top, over no marble
    Frames(1);
    EXPECT_FALSE(Cursor().Shown());
    Axis("RightY", -1.0f, 0.3); // down the screen, towards the model
    EXPECT_TRUE(Cursor().Shown());
    // PointerMove measures y from the top and Position from the bottom of a screen 1280 high, so
    // the cursor sets out from 1180 and moves down from there.
    EXPECT_NEAR(Cursor().Position().y, 1280.0f - 100.0f - mt::PadCursor::kPixelsPerSecond * 0.3f, 20.0f);
    EXPECT_NEAR(glm::distance(system.PointerPosition(), Cursor().Position()), 0.0f, 0.5f) << "the pointer follows";
    Axis("RightX", -1.0f, 2.0);
    EXPECT_FLOAT_EQ(Cursor().Position().x, 0.0f) << "kept on the screen";

    system.PointerMove(kOffModel);
    Frames(2);
    EXPECT_FALSE(Cursor().Shown()) << "the mouse took over";

    const int claimed = Claimed(0);
    Button("A", 1.3); // held past a second at the pointer: the chain, as a held finger
    // A single tap would claim one marble; more than one shows that the hold was taken as a chain.
    EXPECT_GT(Claimed(0), claimed + 1);
    EXPECT_EQ(engine::Input::TouchCount(), 0);
}

TEST_F(ControllerTest, ShouldersCycleBucketsYFindsAndBGoesBack) {
    ASSERT_EQ(Chosen(), Bucket(0));
    Button("RightShoulder");
    EXPECT_EQ(Chosen(), Bucket(1));
    Button("LeftShoulder");
    EXPECT_EQ(Chosen(), Bucket(0));

    int finds = 0;
    Scene().controls->OnFindRequested([&] { ++finds; });
    Button("Y");
    EXPECT_EQ(finds, 1);

    // With a popup open the first B closes only that and the colouring screen stays; the second
    // finds no popup and leaves the screen.
    ASSERT_TRUE(Press("BtnTips"));
    Button("B");
    EXPECT_EQ(mt::PopupStack::Top(), nullptr);
    EXPECT_TRUE(Play().GetGameObject().ActiveInHierarchy());
    Button("B");
    EXPECT_FALSE(Play().GetGameObject().ActiveInHierarchy());
}

TEST_F(ControllerTest, TheDpadMovesThePopupFocusAndAPressesIt) {
    ASSERT_TRUE(Press("BtnColorBg"));
    Seconds(0.5);
    const mt::PopupFocus& focus = *Scene().controls->GetGameObject().GetComponent<mt::PopupFocus>();
    // Looks the focus up anew at each call and gives "none" when nothing is focused, so a failure
    // prints a name and no null is followed.
    const auto name = [&] { return focus.Focused() ? focus.Focused()->GetGameObject().Name() : std::string("none"); };
    Button("DpadRight"); // shows the ring
    EXPECT_TRUE(focus.RingShown());
    EXPECT_EQ(name(), "BtnColorDefault");
    Button("DpadRight");
    EXPECT_EQ(name(), "BtnColorClose");
    Button("DpadRight");
    EXPECT_EQ(name(), "BtnColorSave");
    // One step back from Save to Close, so the A below closes the popup without saving.
    Button("DpadLeft");
    EXPECT_EQ(name(), "BtnColorClose");
    const int claimed = Claimed(0);
    Button("A");
    EXPECT_EQ(mt::PopupStack::Top(), nullptr) << "Close pressed";
    // Leaves a second for a press that leaked through to the model to claim a marble before the
    // counts are compared.
    Seconds(1.0);
    EXPECT_EQ(Claimed(0), claimed) << "the A of a popup is no finger on the model";
}

} // namespace
} // namespace mttest
