// Taps, holds, sweeps and automatic mode on the real game scene, with scripted input.
#include "game/scenes/SceneFixture.h"

#include "catalogue/PopupChooseModelController.h"
#include "core/GamePlayController.h"
#include "core/ItemColorBucket.h"
#include "core/ModelController.h"
#include "platform/Network.h"

#include <algorithm>

using mt::TypeModel;

namespace mttest {
namespace {

// Time here is stepped by the fixture, so each test schedules input at Now() and then has to
// advance the clock with Seconds, Frames or StepUntil before it reads the result. A marble passes
// through two states that the tests keep apart: claimed (isFillColor), and coloured (IsColored),
// which is checked after the flight has had time to land.
class FillTest : public SceneFixture {
protected:
    void OpenHeartAtRest() {
        Open(TypeModel::Heart);
        Seconds(0.7); // part 0 has slid in
    }
    double Now() const { return world->GetClock().Now(); }
    // Ids of the marbles of a part claimed so far, in list order.
    std::vector<int> ClaimedIds(int part) const {
        std::vector<int> out;
        for (int i = 0; i < static_cast<int>(Part(part)->MarblesList.size()); ++i)
            if (Part(part)->MarbleAt(i)->isFillColor) out.push_back(i);
        return out;
    }
    // Leaves out claimed marbles, so the result changes as soon as a flight is assigned. Indices
    // come out ascending, which makes the front entry the marble that a tap off the model is
    // expected to take. Empty when the number has no free marble left.
    std::vector<int> FreeIdsOfNumber(int part, int number) const {
        std::vector<int> out;
        for (int i = 0; i < static_cast<int>(Part(part)->MarblesList.size()); ++i) {
            const mt::Marbles* m = Part(part)->MarbleAt(i);
            if (!m->isFillColor && m->Number == number) out.push_back(i);
        }
        return out;
    }
};

// A tap is exactly one flight: on a lit marble it colours that marble (the press over it claims
// it and the click adds none), off the model the first free marble of the chosen number.
TEST_F(FillTest, ATapLaunchesExactlyOneFlight) {
    OpenHeartAtRest();
    const int number = Play().itemColorBucketChoose->Number;
    const std::vector<int> free = FreeIdsOfNumber(0, number);
    int target = -1;
    // Keeps the last match among the marbles lying in the local z = 0 plane, so the target sits as
    // far down the list as possible.
    for (int id : free)
        if (Part(0)->MarbleAt(id)->GetTransform().LocalPosition().z == 0.0f) target = id;
    // The target must differ from the first free marble. Otherwise a tap that missed it and fell
    // back to the first free one would give the same result as a hit. The check also stops the
    // test when no candidate was found and target is still -1.
    ASSERT_GT(target, free[0]);
    const int before = Bucket(0)->Quantity;
    input->Tap(WindowPos(*Part(0)->MarbleAt(target)), Now());
    Seconds(0.2);
    // A second flight, from the click that follows the press, would show here as a drop of two.
    // The count is read soon after the tap, while the colour gets a further 1.2 s for the landing.
    EXPECT_EQ(Bucket(0)->Quantity, before - 1);
    Seconds(1.2);
    EXPECT_EQ(ClaimedIds(0), (std::vector<int>{target}));
    EXPECT_TRUE(Part(0)->MarbleAt(target)->IsColored());
    EXPECT_FALSE(Part(0)->MarbleAt(free[0])->IsColored());

    input->Tap(kOffModel, Now());
    Seconds(1.2);
    EXPECT_EQ(Bucket(0)->Quantity, before - 2);
    // ClaimedIds follows list order and not the order of the taps, so the marble claimed second
    // comes first here.
    EXPECT_EQ(ClaimedIds(0), (std::vector<int>{free[0], target}));
    const auto& ids = Record(TypeModel::Heart)->DataPartTheModel.at(mt::TypePart::Part_1)->listIdMarblesFillColor;
    // The saved list is checked for duplicates as well as presence: an id written both at the
    // claim and at the landing would count 2.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), free[0]), 1);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), target), 1);
}

// One hold length in seconds, and whether it is long enough to start the chain of automatic
// flights.
struct HoldCase {
    double seconds;
    bool armed;
};

class HoldTest : public FillTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(HoldTest, AOneSecondHoldArmsTheChainAShorterOneIsATap) {
    OpenHeartAtRest();
    input->Hold(kOffModel, Now(), GetParam().seconds);
    // The extra 0.2 s carries the clock past the release, so a click fired on lifting the finger
    // is already counted.
    Seconds(GetParam().seconds + 0.2);
    const int claimed = Claimed(0);
    if (GetParam().armed) {
        EXPECT_GT(claimed, 1);
    } else {
        EXPECT_EQ(claimed, 1) << "released before a second: one click, no chain";
    }
    const int after = Claimed(0);
    Seconds(0.5);
    EXPECT_EQ(Claimed(0), after) << "nothing more once the finger is up";
}

// 0.95 s sits just under the one-second limit and must still act as a tap, while 1.3 s leaves time
// after the limit for the chain to claim more than one marble.
INSTANTIATE_TEST_SUITE_P(Cases, HoldTest,
                         ::testing::Values(HoldCase{0.5, false}, HoldCase{0.95, false}, HoldCase{1.3, true}));

// The second press lasts from 0.5 s to 1.2 s. Measured from the first tap that is more than a
// second, but the finger was down for just 0.7 s, so hold time carried over from the first tap
// would wrongly arm the chain.
TEST_F(FillTest, TwoTapsHalfASecondApartNeverArmTheChain) {
    OpenHeartAtRest();
    input->Tap(kOffModel, Now());
    input->Hold(kOffModel, Now() + 0.5, 0.7);
    Seconds(1.6);
    EXPECT_EQ(Claimed(0), 2);
    EXPECT_FALSE(Play().isAutoFill);
}

TEST_F(FillTest, SweepLaunchesAtMostOneFlightPerFrameAndOnePulse) {
    OpenHeartAtRest();
    const int number = Play().itemColorBucketChoose->Number;
    std::vector<glm::vec2> path;
    for (int i = 0; i < static_cast<int>(Part(0)->MarblesList.size()); ++i)
        path.push_back(WindowPos(*Part(0)->MarbleAt(i)));
    // Ordered by x, the path crosses the part from left to right. The points added 30 to either
    // side make the finger come down and lift beyond the outermost marble centres.
    std::sort(path.begin(), path.end(), [](glm::vec2 a, glm::vec2 b) { return a.x < b.x; });
    path.insert(path.begin(), path.front() - glm::vec2(30, 0));
    path.push_back(path.back() + glm::vec2(30, 0));
    input->Sweep(path, Now(), 0.4);
    int previous = 0;
    int mostPerFrame = 0;
    for (int frame = 0; frame < 40; ++frame) {
        Frames(1);
        const int now = Claimed(0);
        // Claims are compared frame by frame, because the total alone could not tell two launches
        // in one frame from two in successive frames.
        mostPerFrame = std::max(mostPerFrame, now - previous);
        previous = now;
    }
    // Without at least one claim the per-frame limit below would hold trivially.
    EXPECT_GE(previous, 1);
    EXPECT_LE(mostPerFrame, 1);
    EXPECT_EQ(haptics.Count(platform::HapticPreset::MediumImpact), 1);
    for (int id : ClaimedIds(0))
        EXPECT_EQ(Part(0)->MarbleAt(id)->Number, number) << "only the chosen number";
}

TEST_F(FillTest, EmptiedBucketHandsOverToTheFirstWithMarblesLeft) {
    OpenHeartAtRest();
    // The second bucket starts with 3 marbles. Taps at 0, 0.2 and 0.4 s bring it to 0, and the
    // check at 0.55 s comes just after the last of them.
    Bucket(1)->BtnOnClick(); // the player picks the second bucket by hand
    for (int i = 0; i < 3; ++i)
        input->Tap(kOffModel, Now() + 0.2 * i);
    Seconds(0.55);
    EXPECT_EQ(Bucket(1)->Quantity, 0);
    EXPECT_EQ(Play().itemColorBucketChoose.Get(), Bucket(0)) << "the earlier bucket with marbles";
    Seconds(1.0);
    // The chosen bucket is drawn at 1.3 times its size and the other at 1.0. The second's wait
    // lets both scales settle after the handover.
    EXPECT_NEAR(Bucket(0)->GetTransform().LocalScale().x, 1.3f, 1e-4f);
    EXPECT_NEAR(Bucket(1)->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    const int before = Claimed(0);
    // Taking from a bucket that is already empty must leave its count at 0, without going
    // negative, handing over again or claiming a marble.
    Bucket(1)->MinusQuantity();
    EXPECT_EQ(Bucket(1)->Quantity, 0);
    EXPECT_EQ(Play().itemColorBucketChoose.Get(), Bucket(0));
    EXPECT_EQ(Claimed(0), before);
}

TEST_F(FillTest, AutomaticModeRunsAcrossPartsUntilTheModelIsDone) {
    OpenHeartAtRest();
    Play().isTest = true; // what the automatic-fill reward sets
    Play().isAutoFill = true;
    ASSERT_TRUE(StepUntil([&] { return Record(TypeModel::Heart)->IsDone; }, 20.0));
    const auto record = Record(TypeModel::Heart);
    for (int i = 0; i < Model()->PartCount(); ++i) {
        const auto& ids = record->DataPartTheModel.at(Part(i)->typePart)->listIdMarblesFillColor;
        // The ids are stored in the order they were filled, so a sorted copy is needed for
        // adjacent_find to catch every repeat. As many ids as marbles, with no repeats, means no
        // marble was skipped or recorded twice.
        std::vector<int> sorted = ids;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted.size(), Part(i)->MarblesList.size()) << i;
        EXPECT_TRUE(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end()) << "no id twice";
        EXPECT_TRUE(record->DataPartTheModel.at(Part(i)->typePart)->IsShow);
    }
    EXPECT_TRUE(record->IsPlay);
    EXPECT_TRUE(Model()->isDone);
}

TEST_F(FillTest, AutomaticModeStopsWithoutReachabilityAndResumesWhenItReturns) {
    OpenHeartAtRest();
    Play().isTest = true;
    Play().isAutoFill = true;
    // Reachability is lost before any time passes, so a single claim in the next half second would
    // mean the mode ran without it. Neither flag is set again afterwards: the mode has to pick up
    // by itself.
    platform::Network::SetInternetReachability(platform::NetworkReachability::NotReachable);
    Seconds(0.5);
    EXPECT_EQ(Claimed(0), 0);
    platform::Network::SetInternetReachability(platform::NetworkReachability::ReachableViaCarrierDataNetwork);
    Seconds(0.5);
    EXPECT_GT(Claimed(0), 0);
}

TEST_F(FillTest, LaunchPointsAreUsedFromTheLastDownToTheSecondNeverTheFirst) {
    OpenHeartAtRest();
    // Holds the index before the first tap and after each of the four. It starts at 2, steps down
    // to 1 and wraps back to 2, so index 0 does not appear.
    std::vector<int> next = {Play().idPostionColorMaskInit};
    for (int i = 0; i < 4; ++i) {
        input->Tap(kOffModel, Now());
        Seconds(0.1);
        next.push_back(Play().idPostionColorMaskInit);
    }
    EXPECT_EQ(next, (std::vector<int>{2, 1, 2, 1, 2}));
}

TEST_F(FillTest, ALandingShakesItsNeighboursOnceAtATime) {
    OpenHeartAtRest();
    input->Tap(kOffModel, Now());
    // A marble loses its own tag while it shakes, so counting "Untagged" ones gives the number
    // shaking at this moment.
    auto untagged = [&] {
        int n = 0;
        for (const auto& m : Part(0)->MarblesList)
            n += m->GetGameObject().CompareTag("Untagged") ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(StepUntil([&] { return untagged() > 0; }, 1.0)) << "the landed marble touches its neighbours";
    const int shaking = untagged();
    // Only neighbours of the landing may shake; a count equal to the whole part would mean the
    // shake had spread.
    EXPECT_LT(shaking, static_cast<int>(Part(0)->MarblesList.size()));
    Seconds(0.4);
    EXPECT_EQ(untagged(), 0) << "tagged again once the 0.2 s shake is over";
}

} // namespace
} // namespace mttest
