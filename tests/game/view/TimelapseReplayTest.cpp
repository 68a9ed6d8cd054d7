// The finished view's replay: the colouring again in saved order, the model given back as it was, the save untouched.
#include "game/scenes/SceneFixture.h"

#include "catalogue/DataAsset.h"
#include "catalogue/PopupChooseModelController.h"
#include "core/GamePlayController.h"
#include "core/ModelController.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "scenes/GameScene.h"
#include "view/PopupUIGamePlay.h"
#include "view/RotateWithMouse.h"
#include "view/TimelapseController.h"

#include <fstream>
#include <iterator>
#include <set>

using mt::TypeModel;
using mt::TypePart;

namespace mttest {
namespace {

// Reads the file in binary, so two saves compare byte for byte. A file that cannot be opened gives
// an empty string.
std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Train's parts stand in slots 2 (lowest, coloured first) and 0; their ids were coloured out of
// list order, so a replay in list or slot order would show.
class TimelapseReplayTest : public SceneFixture {
protected:
    // An id is a marble's index in its part's MarblesList. The low part has part index 0 and the
    // high one index 1, so the whole saved order starts (0,3), (0,0), (0,4) and ends (1,2), (1,0),
    // (1,1).
    const std::vector<int> lowIds{3, 0, 4, 1, 2};
    const std::vector<int> highIds{2, 0, 1};

    // The save is seeded before the scene opens, so that the model loads as already finished.
    // Tests take their reference pose right after this call, which is why it waits until the view
    // stops moving.
    void OpenFinishedTrain() {
        save->Save("KeyTut", true);
        Seed(TypeModel::Train, {{TypePart::Part_3, {lowIds, true}}, {TypePart::Part_1, {highIds, true}}}, true);
        Open(TypeModel::Train);
        ASSERT_TRUE(StepUntil([&] { return Scene().hud->GroupShowWin->ActiveInHierarchy(); }, 2.0));
        Seconds(1.2); // the finished view's own turn and zoom settle
    }
    mt::TimelapseController& Controller() const { return *world->FindObjectOfType<mt::TimelapseController>(); }
    // (part index, id) of every marble showing its final colour.
    std::set<std::pair<int, int>> ColouredNow() const {
        std::set<std::pair<int, int>> out;
        const mt::DataAsset* asset = mt::DataAsset::Shared();
        for (int p = 0; p < Model()->PartCount(); ++p) {
            const mt::PartTheModel* part = Part(p);
            // A part that is not shown counts as uncoloured whatever its marbles' materials are,
            // so a part still waiting for its turn adds nothing to the set.
            if (!part->GetGameObject().ActiveSelf()) continue;
            for (std::size_t i = 0; i < part->MarblesList.size(); ++i) {
                const mt::Marbles* m = part->MarblesList[i].Get();
                // Colour is judged by material identity: the marble must share the very material
                // that the asset holds for its number.
                if (m->_renderer->SharedMaterial() == asset->Material(m->Number)) out.insert({p, static_cast<int>(i)});
            }
        }
        return out;
    }
    // Every marble's material, each part's place and activity, the model's place and turn.
    struct Pose {
        std::string looks;
        glm::vec3 position;
        glm::quat rotation;
        bool operator==(const Pose& o) const {
            return looks == o.looks && glm::length(position - o.position) < 1e-4f &&
                   std::abs(glm::dot(rotation, o.rotation)) > 1.0f - 1e-6f; // q and -q turn alike
        }
        // A failed comparison prints the looks alone, so two poses that differ only in the model's
        // position or rotation print the same text.
        friend std::ostream& operator<<(std::ostream& out, const Pose& p) { return out << p.looks; }
    };
    Pose PoseNow() const {
        std::ostringstream out;
        for (int p = 0; p < Model()->PartCount(); ++p) {
            const mt::PartTheModel* part = Part(p);
            // Rounding to four decimals keeps tiny float differences out of the text, which is
            // compared exactly: 0.50001 and 0.5 both print as 0.5.
            const glm::vec3 at = glm::round(part->GetTransform().LocalPosition() * 1e4f) / 1e4f;
            out << part->GetGameObject().ActiveSelf() << '@' << at.x << ',' << at.y << ',' << at.z << ':';
            for (const auto& m : part->MarblesList)
                out << m->_renderer->SharedMaterial()->name << ' ';
        }
        const engine::Transform& t = Model()->GetTransform();
        return {out.str(), t.Position(), t.Rotation()};
    }
};

TEST_F(TimelapseReplayTest, FramesColourTheSavedIdsInSavedOrderAndTheEndGivesTheFinishedViewBack) {
    OpenFinishedTrain();
    const Pose before = PoseNow();
    // The bytes are read before the replay starts, so a write during it or when it ends would show
    // in the later comparisons.
    const std::string savedBytes = Bytes(dir / "save.json");
    ASSERT_TRUE(Press(mt::TimelapseController::kReplayButton));
    ASSERT_TRUE(Controller().Replaying());
    EXPECT_FALSE(Scene().hud->GroupShowWin->ActiveSelf()) << "the buttons step aside";
    EXPECT_TRUE(Play().RotateWithMouse->isPause) << "no turning by hand while it plays";

    std::vector<std::pair<int, int>> order;
    std::set<std::pair<int, int>> seen = ColouredNow();
    EXPECT_TRUE(seen.empty()) << "it starts uncoloured";
    bool lastFrameShown = false;
    // Each pass compares the marbles coloured now with those of the frame before. Afterwards,
    // order holds the part of the saved order shown so far and seen holds the same marbles as a
    // set.
    while (Controller().Replaying()) {
        const std::set<std::pair<int, int>> now = ColouredNow();
        // std::includes and std::set_difference need sorted ranges, which std::set provides.
        ASSERT_TRUE(std::includes(now.begin(), now.end(), seen.begin(), seen.end())) << "nothing loses its colour";
        std::vector<std::pair<int, int>> fresh;
        std::set_difference(now.begin(), now.end(), seen.begin(), seen.end(), std::back_inserter(fresh));
        // A frame's batch is the next run of the saved order, whatever order the set lists it in.
        const std::vector<std::pair<int, int>> expectedAll = [&] {
            std::vector<std::pair<int, int>> all;
            for (int id : lowIds)
                all.push_back({0, id});
            for (int id : highIds)
                all.push_back({1, id});
            return all;
        }();
        // The frame decides how many marbles are new; the saved order decides which they must be.
        // With 3 shown and 2 new, the batch is entries 3 and 4 of the order, (0,1) and (0,2).
        std::set<std::pair<int, int>> batch(expectedAll.begin() + static_cast<std::ptrdiff_t>(order.size()),
                                            expectedAll.begin() +
                                                static_cast<std::ptrdiff_t>(order.size() + fresh.size()));
        const std::set<std::pair<int, int>> freshSet(fresh.begin(), fresh.end());
        ASSERT_EQ(freshSet, batch) << "after " << order.size();
        order.insert(order.end(), expectedAll.begin() + static_cast<std::ptrdiff_t>(order.size()),
                     expectedAll.begin() + static_cast<std::ptrdiff_t>(order.size() + fresh.size()));
        seen = now;
        // Once set, this stays set. It proves that a frame at the plan's full length was really
        // shown, rather than the replay stopping just short of it.
        lastFrameShown = lastFrameShown || Controller().ReplayTime() >= Controller().Player().Plan().Seconds();
        if (lastFrameShown && Controller().Replaying()) {
            EXPECT_EQ(PoseNow(), before) << "its last frame is the finished view";
        }
        Frames(1);
        // Ends the loop with a failure if the replay runs on past its length.
        ASSERT_LT(Controller().ReplayTime(), 9.0);
    }
    EXPECT_EQ(order.size(), lowIds.size() + highIds.size());
    EXPECT_TRUE(lastFrameShown);
    EXPECT_EQ(PoseNow(), before) << "given back as it was";
    EXPECT_TRUE(Scene().hud->GroupShowWin->ActiveSelf());
    EXPECT_FALSE(Play().RotateWithMouse->isPause);
    EXPECT_EQ(Bytes(dir / "save.json"), savedBytes);
    // The file staying the same does not show that the progress in memory did. Saving it now would
    // write out any change the replay had made there.
    Menu().SaveDataUser();
    EXPECT_EQ(Bytes(dir / "save.json"), savedBytes) << "the progress in memory is the same too";
}

TEST_F(TimelapseReplayTest, LastsAboutEightSecondsWithPartsSlidingInLowestFirst) {
    OpenFinishedTrain();
    ASSERT_TRUE(Press(mt::TimelapseController::kReplayButton));
    EXPECT_FALSE(Part(1)->GetGameObject().ActiveSelf()) << "the higher part waits its turn";
    const double start = world->GetClock().Now();
    bool slidIn = false;
    // The 10 s limit keeps a replay that does not end from hanging the test; the duration check
    // after the loop then fails.
    while (Controller().Replaying() && world->GetClock().Now() - start < 10.0) {
        const mt::PartTheModel* high = Part(1);
        if (high->GetGameObject().ActiveSelf()) {
            EXPECT_GE(ColouredNow().size(), lowIds.size()) << "the next part comes once the one below is done";
            // Being away from its resting height in at least one frame is enough to show that the
            // part slid in rather than appearing in place.
            slidIn = slidIn || std::abs(high->GetTransform().LocalPosition().y - high->resetVector3.y) > 1e-3f;
        }
        Frames(1);
    }
    EXPECT_TRUE(slidIn) << "a part slides in from where it waited";
    EXPECT_NEAR(world->GetClock().Now() - start, mt::TimelapsePlan::kSeconds, 0.1);
}

// A tap, Esc or leaving ends it at once, with everything back as it was.
class TimelapseEndsEarly : public TimelapseReplayTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TimelapseEndsEarly, AndGivesTheViewBack) {
    OpenFinishedTrain();
    const Pose before = PoseNow();
    const std::string savedBytes = Bytes(dir / "save.json");
    // Starts the replay by key, where the other tests press the button, so both ways in are
    // covered.
    input->PressKey(engine::Key::P, world->GetClock().Now());
    Frames(2);
    ASSERT_TRUE(Controller().Replaying()) << "P plays it";
    // Three seconds in, some marbles are coloured again and the replay is not over, so ending it
    // here has a half-finished state to put right.
    Seconds(3.0);
    ASSERT_FALSE(ColouredNow().empty());
    const std::string how = GetParam();
    if (how == "tap") input->Tap({360.0f, 640.0f}, world->GetClock().Now());
    else input->PressKey(engine::Key::Escape, world->GetClock().Now());
    Frames(2);
    EXPECT_FALSE(Controller().Replaying());
    EXPECT_EQ(PoseNow(), before);
    EXPECT_EQ(Bytes(dir / "save.json"), savedBytes);
    EXPECT_TRUE(Play().GetGameObject().ActiveSelf()) << "Esc ends the replay, not the screen";
}

INSTANTIATE_TEST_SUITE_P(Timelapse, TimelapseEndsEarly, ::testing::Values("tap", "Escape"));

// Seeds a model without the finished flag and with two marbles coloured in one part. Both ways in
// must refuse: the key press and a direct call to StartReplay.
TEST_F(TimelapseReplayTest, OnlyAFinishedViewReplays) {
    save->Save("KeyTut", true);
    Seed(TypeModel::Train, {{TypePart::Part_3, {{3, 0}, true}}});
    Open(TypeModel::Train);
    Seconds(1.0);
    input->PressKey(engine::Key::P, world->GetClock().Now());
    Frames(2);
    EXPECT_FALSE(Controller().Replaying()) << "a model still being coloured has no replay on screen";
    EXPECT_FALSE(Controller().StartReplay());
}

} // namespace
} // namespace mttest
