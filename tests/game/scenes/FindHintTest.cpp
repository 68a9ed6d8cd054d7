// The find hint on the real game scene: hidden marbles brought into view, reached by a tap, cycled, pulsing.
#include "game/scenes/SceneFixture.h"

#include "catalogue/PopupChooseModelController.h"
#include "core/ColorBucketController.h"
#include "core/GamePlayController.h"
#include "core/ItemColorBucket.h"
#include "core/ModelController.h"
#include "core/PartTheModel.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/CameraRays.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "scenes/GameScene.h"
#include "support/FixtureCatalogue.h"
#include "view/FindHint.h"
#include "view/MarblePulse.h"
#include "view/PopupUIGamePlay.h"

#include <algorithm>
#include <set>

using mt::FixtureCatalogue;
using mt::TypeModel;

namespace mttest {
namespace {

constexpr int kFar = 1;   // the number of the hidden marbles: the first bucket, chosen at opening
constexpr int kShell = 2; // everything else

// A solid block, 5 wide, 5 high and 3 deep; the camera looks at its z = 0 face.
FixtureCatalogue::Part Block(const std::vector<glm::vec3>& farMarbles) {
    // Gives 5 x 5 x 3 = 75 marbles, so three far ones leave 72 of the shell number.
    FixtureCatalogue::Part part{{0, 0, 0}, {}};
    for (int z = 0; z < 3; ++z)
        for (int y = 0; y < 5; ++y)
            for (int x = -2; x <= 2; ++x) {
                const glm::vec3 p(x, y, z);
                // Exact comparison of floats works because both sides hold small whole numbers. A
                // far position outside the block matches nothing and is silently left out, which
                // is why tests check the count they get.
                const bool far = std::find(farMarbles.begin(), farMarbles.end(), p) != farMarbles.end();
                part.marbles.push_back({p, far ? kFar : kShell});
            }
    return part;
}

// A cup: floor at y = 0, walls up to y = 3 on all four sides, open at the top. Its one marble
// of kFar lies on the floor inside, seen from nowhere but above.
FixtureCatalogue::Part Cup() {
    FixtureCatalogue::Part part{{0, 0, 0}, {}};
    for (int y = 0; y <= 3; ++y)
        for (int z = -2; z <= 2; ++z)
            for (int x = -2; x <= 2; ++x) {
                const bool wall = std::abs(x) == 2 || std::abs(z) == 2;
                // The floor keeps its full 25 cells. Each of the three levels above keeps just the
                // rim, 25 - 9 = 16 cells, which leaves a shaft three cells wide above the marble.
                if (y > 0 && !wall) continue;
                part.marbles.push_back({glm::vec3(x, y, z), x == 0 && z == 0 && y == 0 ? kFar : kShell});
            }
    return part;
}

// Opens hand-built models in which the position of the hidden marbles is known, then judges a find
// by what the camera and the physics rays see, independently of how the hint chose its view.
class FindHintTest : public SceneFixture {
protected:
    // The Heart tile opens this model instead of the fixture's heart.
    void OpenModel(const FixtureCatalogue::Part& part) {
        // The template has to be replaced before Open, which builds the model from it. The lambda
        // holds its own copy of the part, since it can run after the caller's temporary is gone.
        engine::Resources::RegisterTemplate(
            mt::PopupChooseModelController::kModelPathPrefix + std::string("Heart"),
            [part] { return FixtureCatalogue::MakeModelTemplate(TypeModel::Heart, {part}); });
        Open(TypeModel::Heart);
        Seconds(0.7); // the part has slid in
        // These asserts end just this helper. They confirm that the hidden number is the chosen
        // one and that a hint exists, which Hint() relies on when it dereferences the current one.
        ASSERT_EQ(Play().itemColorBucketChoose->Number, kFar);
        ASSERT_NE(mt::FindHint::Current(), nullptr);
    }
    mt::FindHint& Hint() const { return *mt::FindHint::Current(); }
    double Now() const { return world->GetClock().Now(); }
    glm::vec2 Screen() const { return {engine::Input::ScreenWidth(), engine::Input::ScreenHeight()}; }

    std::vector<mt::Marbles*> FarMarbles() const {
        std::vector<mt::Marbles*> out;
        for (const auto& m : Part(0)->MarblesList)
            if (m->Number == kFar) out.push_back(m.Get());
        return out;
    }
    // What a press at the marble's place on screen hits first.
    const engine::GameObject* HitAt(const mt::Marbles& marble) const {
        // Goes from world to screen and back to a ray, the way a finger's position is turned into
        // a hit, and uses the game's own layer mask. Null when the ray meets nothing within 100
        // units.
        const glm::vec3 p =
            engine::WorldToScreenPoint(*Scene().camera.Get(), marble.GetTransform().Position(), Screen());
        engine::RaycastHit hit;
        const engine::Ray ray = engine::ScreenPointToRay(*Scene().camera.Get(), glm::vec2(p), Screen());
        return engine::Physics::Raycast(ray, 100.0f, Play().mask, hit) ? hit.gameObject : nullptr;
    }
    // The ray from the camera to the marble's centre reaches it first.
    bool Unobstructed(const mt::Marbles& marble) const {
        const glm::vec3 eye = Scene().camera->GetTransform().Position();
        const glm::vec3 to = marble.GetTransform().Position() - eye;
        engine::RaycastHit hit;
        // The ray ends at the marble's centre, so anything reported lies on the near side of it. A
        // clear view therefore hits the marble's own surface first, and a marble in front replaces
        // it as the hit.
        return engine::Physics::Raycast({eye, to}, glm::length(to), Play().mask, hit) &&
               hit.gameObject == &marble.GetGameObject();
    }
    // Between the bottom of the HUD's top bar and the top of the bucket row, and in front.
    bool InFreeArea(const mt::Marbles& marble) const {
        const engine::UISystem& ui = engine::UISystem::Current();
        // Screen y grows upwards here, so the bar's lower edge is its min and the row's upper edge
        // its Max. Either rectangle may be missing, in which case the marble does not count as
        // being in the free area.
        const auto top = ui.ScreenRectOf(Scene().hud->BtnBack->GetGameObject());
        const auto row = ui.ScreenRectOf(Scene().hud->colorBucketController->GetGameObject());
        const glm::vec3 p =
            engine::WorldToScreenPoint(*Scene().camera.Get(), marble.GetTransform().Position(), Screen());
        return top && row && p.z > 0.0f && p.y < top->min.y && p.y > row->Max().y && p.x > 0.0f && p.x < Screen().x;
    }
    bool InView(const mt::Marbles& marble) const {
        // Three conditions together: not covered by the HUD, not behind another marble, and hit by
        // a press at its place on screen.
        return InFreeArea(marble) && Unobstructed(marble) && HitAt(marble) == &marble.GetGameObject();
    }
    // Presses the real button, waits until the turn is over and returns the marble found, or null.
    // The wait matters because callers go on to measure the view or tap at a screen position, and
    // both would be off during the turn.
    mt::Marbles* PressFind() {
        EXPECT_TRUE(Press(mt::FindHint::kButtonName));
        Seconds(mt::FindHint::kTurnSeconds + 0.1);
        mt::Marbles* found = Hint().Found();
        if (found != nullptr) {
            const auto* pulse = found->GetGameObject().GetComponent<mt::MarblePulse>();
            EXPECT_TRUE(pulse && pulse->IsPulsing()) << "the marble found pulses";
        }
        return found;
    }
    void TapAndLand(const mt::Marbles& marble) {
        // The window position is taken now, after the turn, and the 1.2 s that follow cover the
        // flight, so IsColored can be read on return.
        input->Tap(WindowPos(marble), Now());
        Seconds(1.2);
    }
};

TEST_F(FindHintTest, FindBringsEachHiddenMarbleIntoViewAndATapThereColoursIt) {
    OpenModel(Block({{-1, 1, 2}, {1, 3, 2}, {2, 0, 2}}));
    const std::vector<mt::Marbles*> far = FarMarbles();
    ASSERT_EQ(far.size(), 3u);
    // Confirms the starting point: if a marble were already visible, bringing it into view would
    // prove nothing.
    for (const mt::Marbles* m : far)
        ASSERT_FALSE(Unobstructed(*m)) << "on the far side, behind two layers";

    mt::Marbles* first = PressFind();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(InView(*first));
    TapAndLand(*first);
    EXPECT_TRUE(first->IsColored()) << "the press over it reached it";

    mt::Marbles* second = PressFind();
    ASSERT_NE(second, nullptr);
    // The first marble is coloured by now, so finding it again would mean claimed marbles are
    // still candidates.
    EXPECT_NE(second, first);
    EXPECT_FALSE(second->isFillColor) << "only free marbles are found";
    EXPECT_TRUE(InView(*second));
    TapAndLand(*second);
    EXPECT_TRUE(second->IsColored());
    // The taps must also reach the saved progress, which is looked up by marble id and not by list
    // position.
    const auto& ids = Record(TypeModel::Heart)->DataPartTheModel.at(mt::TypePart::Part_1)->listIdMarblesFillColor;
    EXPECT_NE(std::find(ids.begin(), ids.end(), first->Id), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), second->Id), ids.end());
}

TEST_F(FindHintTest, PressingAgainCyclesThroughEveryFreeMarbleBeforeComingBack) {
    OpenModel(Block({{-1, 1, 2}, {1, 3, 2}, {2, 0, 2}}));
    std::vector<const mt::Marbles*> order;
    // Nothing is tapped between presses, so the same three marbles stay free. Presses one to three
    // must visit each once, and the fourth starts a new round.
    for (int i = 0; i < 4; ++i) {
        const mt::Marbles* found = PressFind();
        ASSERT_NE(found, nullptr);
        EXPECT_TRUE(InView(*found)) << "press " << i;
        order.push_back(found);
    }
    EXPECT_EQ(std::set<const mt::Marbles*>(order.begin(), order.begin() + 3).size(), 3u);
    EXPECT_NE(order[3], order[2]) << "a new round does not begin with the marble on show";
}

TEST_F(FindHintTest, AMarbleInsideAConcaveModelIsShownThroughItsOpening) {
    OpenModel(Cup());
    mt::Marbles* inside = FarMarbles().at(0);
    // From the opening view the cup's wall or floor hides the marble, so the hint has to find a
    // direction that looks in over the rim.
    ASSERT_FALSE(Unobstructed(*inside));
    ASSERT_EQ(PressFind(), inside);
    EXPECT_TRUE(InView(*inside));
    TapAndLand(*inside);
    EXPECT_TRUE(inside->IsColored());
}

TEST_F(FindHintTest, TheTurnTakesAboutSixTenthsAndZoomsToTheWantedSize) {
    OpenModel(Block({{0, 0, 2}}));
    Hint().marblePixels = 300.0f; // the fixture's marbles show at about 170 pixels unzoomed once turned
    const glm::quat start = Play().transformModel->GetTransform().Rotation();
    const float fovBefore = Scene().camera->FieldOfView();
    ASSERT_TRUE(Press(mt::FindHint::kButtonName));
    Seconds(0.3);
    const glm::quat middle = Play().transformModel->GetTransform().Rotation();
    // The absolute value is needed because a quaternion and its negative describe the same
    // rotation. A dot product near 1 would mean the model had not moved by 0.3 s, as with a turn
    // that starts late or jumps at the end.
    EXPECT_LT(std::abs(glm::dot(start, middle)), 0.9999f) << "turning";
    Seconds(0.4);
    // Taken 0.7 s after the press, just past the turn. Comparing it with the rotation half a
    // second later shows that nothing keeps drifting.
    const glm::quat end = Play().transformModel->GetTransform().Rotation();
    Seconds(0.5);
    EXPECT_GT(std::abs(glm::dot(end, Play().transformModel->GetTransform().Rotation())), 0.99999f)
        << "still after 0.6 s";
    EXPECT_LT(Scene().camera->FieldOfView(), fovBefore);
    const mt::Marbles* found = Hint().Found();
    ASSERT_NE(found, nullptr);
    const glm::vec3 centre = found->GetTransform().Position();
    // Projects two points half a unit either side of the centre along the camera's right, so their
    // distance on screen is the width of one world unit. It must come to 300 pixels, give or take
    // 30.
    const glm::vec3 right = Scene().camera->GetTransform().Right() * 0.5f;
    const glm::vec3 a = engine::WorldToScreenPoint(*Scene().camera.Get(), centre - right, Screen());
    const glm::vec3 b = engine::WorldToScreenPoint(*Scene().camera.Get(), centre + right, Screen());
    EXPECT_NEAR(glm::length(glm::vec2(b - a)), 300.0f, 300.0f * 0.1f);
    EXPECT_TRUE(InView(*found));
}

TEST_F(FindHintTest, NothingHappensWhileButtonsAreLockedOrWhenNoMarbleOfTheNumberIsFree) {
    OpenModel(Block({{0, 2, 2}}));
    // With the lock on there is a free marble to find, so a null result can come only from the
    // lock.
    Play().isLockButton = true;
    EXPECT_EQ(Hint().Find(), nullptr);
    Play().isLockButton = false;
    // Claims the block's single marble of the number directly, without a tap. It is not coloured
    // yet, so Find has to go by the claim and not by the colour.
    Part(0)->UnOnClickMarble(FarMarbles().at(0)->Id); // its flight is under way
    EXPECT_EQ(Hint().Find(), nullptr);
}

TEST_F(FindHintTest, FewMarblesLeftPulseByThemselvesAndGetTheirSizeBack) {
    OpenModel(Block({{-1, 1, 2}, {1, 3, 2}, {2, 0, 2}}));
    const std::vector<mt::Marbles*> far = FarMarbles();
    // The size is read before any pulse has begun; taken later it could be a swollen one.
    const glm::vec3 rest = far[0]->GetTransform().LocalScale();
    auto pulsing = [](const mt::Marbles* m) {
        const auto* pulse = m->GetGameObject().GetComponent<mt::MarblePulse>();
        return pulse != nullptr && pulse->IsPulsing();
    };
    EXPECT_FALSE(pulsing(far[0]));
    // Nobody presses the button here: the pulse has to start by itself within one automatic
    // interval, and on every marble that is left.
    ASSERT_TRUE(StepUntil([&] { return pulsing(far[0]); }, mt::FindHint::kAutoPulseSeconds));
    for (const mt::Marbles* m : far)
        EXPECT_TRUE(pulsing(m));
    Seconds(0.25);
    EXPECT_GT(far[0]->GetTransform().LocalScale().x, rest.x * 1.1f) << "swollen at the top of a beat";
    Seconds(mt::FindHint::kPulseSeconds);
    EXPECT_FALSE(pulsing(far[0]));
    // Exact equality is intended: a size that came back only approximately could drift further
    // with each pulse.
    EXPECT_EQ(far[0]->GetTransform().LocalScale(), rest);
    ASSERT_TRUE(StepUntil([&] { return pulsing(far[0]); }, mt::FindHint::kAutoPulseSeconds)) << "and again";
    // Many left: the number-2 bucket has 72 marbles, none pulses by itself.
    ASSERT_TRUE(Bucket(1)->btnOnClick->Click());
    EXPECT_EQ(Hint().PulseFewLeft(), 0);
}

TEST_F(FindHintTest, LeavingWhileAMarblePulsesPutsItBackAtItsOwnSize) {
    OpenModel(Block({{0, 2, 2}}));
    mt::Marbles* found = PressFind();
    ASSERT_NE(found, nullptr);
    // The find has already started the pulse, so the marble's present scale may be swollen. The
    // resting size comes from the pulse component instead.
    const glm::vec3 rest = found->GetGameObject().GetComponent<mt::MarblePulse>()->RestScale();
    Seconds(0.2);
    // Makes sure the marble is off its resting size at the moment of leaving; otherwise the check
    // after Leave would pass without anything being restored.
    ASSERT_NE(found->GetTransform().LocalScale(), rest);
    Leave();
    EXPECT_EQ(found->GetTransform().LocalScale(), rest) << "the pooled model keeps no swollen marble";
    EXPECT_EQ(mt::FindHint::Current(), nullptr) << "no find away from the colouring screen";
}

} // namespace
} // namespace mttest
