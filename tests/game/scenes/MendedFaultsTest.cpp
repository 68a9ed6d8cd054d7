// The faults mended on top of the game's design, each on the real scene.
#include "game/scenes/SceneFixture.h"

#include "catalogue/PopupChooseModelController.h"
#include "core/GamePlayController.h"
#include "core/ItemColorBucket.h"
#include "core/ModelController.h"
#include "core/PartTheModel.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"
#include "scenes/GameScene.h"
#include "screens/PanelRating.h"
#include "view/PopupUIGamePlay.h"

#include <algorithm>

using mt::TypeModel;
using mt::TypePart;

namespace mttest {
namespace {

// The clock reading from Now stamps the input that the tests schedule, so a tap or hold is placed
// in game time and takes effect only as frames are stepped. Ids hands back a copy of a slot's
// stored marble ids, taken afresh on each call, which lets a wait condition poll it.
class MendedFaultsTest : public SceneFixture {
protected:
    double Now() const { return world->GetClock().Now(); }
    // Both the record and the slot must exist: at() throws for a slot that has no record, so a
    // test that doubts the slot checks count() first.
    std::vector<int> Ids(TypeModel type, TypePart slot) const {
        return Record(type)->DataPartTheModel.at(slot)->listIdMarblesFillColor;
    }
    void AutoFill() {
        // Both flags are set together. The chain then runs as frames are stepped, so a caller
        // follows this with StepUntil or Seconds.
        Play().isTest = true;
        Play().isAutoFill = true;
    }
};

TEST_F(MendedFaultsTest, StoredIdsOutsideThePartOrRepeatedAreDroppedAndThePartCanStillBeFinished) {
    // Five stored ids for a part of six marbles. -1 goes while reading, then 99 is out of range
    // and the second 0 is a repeat, which leaves {0, 1}.
    Seed(TypeModel::Heart, {{TypePart::Part_1, {{-1, 99, 0, 0, 1}, true}},
                            {TypePart::Part_2, {{}, false}},
                            {TypePart::Part_3, {{}, false}}});
    Open(TypeModel::Heart);
    EXPECT_EQ(Ids(TypeModel::Heart, TypePart::Part_1), (std::vector<int>{0, 1}));
    // Six marbles less the two valid ids. Counting the raw list instead would give 1 and the part
    // would seem complete too early.
    EXPECT_EQ(Part(0)->quantityMarblesUncolor, 4);
    EXPECT_EQ(LogCount("dropped marble id -1"), 1) << "not an id at all: dropped as it is read";
    // The -1 is not counted here, since it was already gone when the range and repeats were
    // checked.
    EXPECT_EQ(LogCount("dropped 1 ids outside its 6 marbles and 1 repeated"), 1);
    AutoFill();
    // The chosen index moves on to 1 only if the count left really reaches zero, so this wait also
    // proves that the cleaned list and the counter agree.
    ASSERT_TRUE(StepUntil([&] { return Play().dataPartChoose->IndexPartChoose == 1; }, 5.0)) << "part 0 completes";
    EXPECT_EQ(Ids(TypeModel::Heart, TypePart::Part_1).size(), 6u);
}

TEST_F(MendedFaultsTest, ASlotWithoutARecordGetsAnEmptyOneAndTheSetUpGoesOn) {
    // Part_3 is left out on purpose. Part_1 is full and Part_2 has been reached with one marble,
    // so index 1 is the part to go on with.
    Seed(TypeModel::Heart, {{TypePart::Part_1, {{0, 1, 2, 3, 4, 5}, true}}, {TypePart::Part_2, {{0}, true}}});
    Open(TypeModel::Heart);
    // An assertion, because Ids on the next line would throw if the slot were still absent.
    ASSERT_EQ(Record(TypeModel::Heart)->DataPartTheModel.count(TypePart::Part_3), 1u);
    EXPECT_TRUE(Ids(TypeModel::Heart, TypePart::Part_3).empty());
    EXPECT_EQ(Play().dataPartChoose->IndexPartChoose, 1);
    EXPECT_FALSE(Part(2)->GetGameObject().ActiveSelf());
    AutoFill();
    // Reaching the done flag takes the third part too, so the record that was added must accept
    // ids like a stored one.
    EXPECT_TRUE(StepUntil([&] { return Record(TypeModel::Heart)->IsDone; }, 10.0));
}

// One run of the late landing test; the name becomes the suffix of the test's name, so it has to
// be unique and made of plain letters or digits.
struct LateCase {
    const char* name;
    TypeModel reopened; // what is opened while the flight is in the air
};

// WithParamInterface adds GetParam to a fixture that already has a base, so the helpers above stay
// available.
class LateLandingTest : public MendedFaultsTest, public ::testing::WithParamInterface<LateCase> {};

TEST_P(LateLandingTest, AFlightLandingAfterTheScreenWasLeftOnlyRecordsItsMarble) {
    Open(TypeModel::Heart);
    Seconds(0.7);
    input->Tap(kOffModel, Now());
    Frames(4); // launched, not landed
    // Guards the premise: had the marble landed already, leaving the screen would prove nothing.
    ASSERT_EQ(Play().FlightsInAir(), 1);
    Leave();
    Open(GetParam().reopened);
    // Read after the reopening but before the landing, so the comparison below shows the effect of
    // the landing alone.
    const int uncolouredBefore = Part(0)->quantityMarblesUncolor;
    ASSERT_TRUE(StepUntil([&] { return Play().FlightsInAir() == 0; }, 1.0));
    Seconds(0.5);
    EXPECT_EQ(Ids(TypeModel::Heart, TypePart::Part_1).size(), 1u) << "the fill is kept in the Heart's record";
    // Reopened on the same model, the late marble shows coloured there; any other model on show
    // is left alone.
    const bool same = GetParam().reopened == TypeModel::Heart;
    // The Heart's first part goes from 6 to 5 when it is on show again. With the Car on show its
    // first part stays at 4, because the marble belongs to another model.
    EXPECT_EQ(Part(0)->quantityMarblesUncolor, uncolouredBefore - (same ? 1 : 0));
    EXPECT_FALSE(Play().isLockButton);
    EXPECT_FALSE(Model()->isDone);
    // The model on show still plays to the end with its counts right.
    AutoFill();
    // A counter put wrong by the late landing would let a part end early or never, and this wait
    // would then run out.
    ASSERT_TRUE(StepUntil([&] { return Record(GetParam().reopened)->IsDone; }, 15.0));
    for (const auto& [slot, part] : Record(GetParam().reopened)->DataPartTheModel) {
        std::vector<int> sorted = part->listIdMarblesFillColor;
        // Sorting puts equal ids side by side, which is what adjacent_find needs to see a repeat.
        // It works on a copy, so the order in the record stays as it was.
        std::sort(sorted.begin(), sorted.end());
        EXPECT_TRUE(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end());
    }
}

// The lambda turns each case's name into the test's suffix, so a failure reads AnotherModel or
// SameModel instead of an index.
INSTANTIATE_TEST_SUITE_P(Cases, LateLandingTest,
                         ::testing::Values(LateCase{"AnotherModel", TypeModel::Car},
                                           LateCase{"SameModel", TypeModel::Heart}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(MendedFaultsTest, ProgressIsSavedWhenAPartCompletesAndWhenTheProgramQuits) {
    Open(TypeModel::Heart);
    AutoFill();
    ASSERT_TRUE(StepUntil([&] { return Play().dataPartChoose->IndexPartChoose == 1; }, 5.0));
    {
        // A second store opened on the same path reads what has reached the disk, not what the
        // running game holds in memory. The block ends it before the game goes on.
        engine::SaveStore onDisk(dir / "save.json");
        const auto heart = onDisk.Load<mt::DataAllModel>("DataAllModel").Find(TypeModel::Heart);
        EXPECT_EQ(heart->DataPartTheModel.at(TypePart::Part_1)->listIdMarblesFillColor.size(), 6u);
    }
    // Waits for a landing in the second part, so there is progress newer than the save made when
    // the first part completed.
    ASSERT_TRUE(StepUntil([&] { return !Ids(TypeModel::Heart, TypePart::Part_2).empty(); }, 2.0));
    const std::size_t coloured = Ids(TypeModel::Heart, TypePart::Part_2).size();
    world->Quit(); // no focus loss first: a kill that still lets the program quit
    engine::SaveStore onDisk(dir / "save.json");
    const auto heart = onDisk.Load<mt::DataAllModel>("DataAllModel").Find(TypeModel::Heart);
    // A lower bound, since the count was taken before Quit: more marbles may have been recorded by
    // then, but none may be lost.
    EXPECT_GE(heart->DataPartTheModel.at(TypePart::Part_2)->listIdMarblesFillColor.size(), coloured);
}

TEST_F(MendedFaultsTest, AllPartsColouredButNotDoneFinishesWhenOpened) {
    // Both parts hold all four ids while the done flag is not set. The second list runs backwards,
    // so completeness must not depend on the order of ids.
    Seed(TypeModel::Car, {{TypePart::Part_1, {{0, 1, 2, 3}, true}}, {TypePart::Part_2, {{3, 2, 1, 0}, true}}});
    Open(TypeModel::Car);
    // No marble is left to land here, so the finish has to come from opening the model; there is
    // no landing to trigger it.
    EXPECT_TRUE(Record(TypeModel::Car)->IsDone);
    EXPECT_TRUE(Model()->isDone);
    EXPECT_TRUE(Scene().hud->GroupShowWin->ActiveSelf()) << "opens on the finished view";
    // Read back from disk to show that the flag was saved and not merely set in memory.
    engine::SaveStore onDisk(dir / "save.json");
    EXPECT_TRUE(onDisk.Load<mt::DataAllModel>("DataAllModel").Find(TypeModel::Car)->IsDone);
}

TEST_F(MendedFaultsTest, AModelLeftWithNoChosenPartChoosesItsFirstIncompletePart) {
    // Part_1 is full and Part_2 was never marked as reached, so no part is both reached and
    // unfinished. A search for such a part alone would choose nothing.
    Seed(TypeModel::Car, {{TypePart::Part_1, {{0, 1, 2, 3}, true}}, {TypePart::Part_2, {{}, false}}});
    Open(TypeModel::Car);
    ASSERT_TRUE(Play().dataPartChoose);
    EXPECT_EQ(Play().dataPartChoose->IndexPartChoose, 1);
    EXPECT_TRUE(Part(1)->GetGameObject().ActiveSelf());
    // The bucket has to be filled for the newly chosen part: its four marbles are all still to
    // colour.
    EXPECT_EQ(Bucket(0)->Quantity, 4);
}

TEST_F(MendedFaultsTest, AutomaticModeSurvivesTappingAnEmptiedBucket) {
    Open(TypeModel::Heart);
    Seconds(0.7);
    // Three taps at 0, 0.2 and 0.4 seconds use up the first bucket. The 0.8 seconds stepped
    // afterwards cover the last one.
    for (int i = 0; i < 3; ++i)
        input->Tap(kOffModel, Now() + 0.2 * i);
    Seconds(0.8);
    // Without an emptied bucket the click below would be an ordinary choice and the test would
    // show nothing.
    ASSERT_EQ(Bucket(0)->Quantity, 0);
    AutoFill();
    Bucket(0)->BtnOnClick(); // the emptied bucket, chosen by hand
    Seconds(0.3);
    EXPECT_TRUE(Play().isAutoFill) << "the chain stays armed";
    // Counted while the empty bucket is chosen, so any growth after the next click comes from the
    // second bucket.
    const int claimed = Claimed(0);
    Bucket(1)->BtnOnClick();
    Seconds(0.3);
    EXPECT_GT(Claimed(0), claimed) << "and goes on with a bucket that has marbles";
}

TEST_F(MendedFaultsTest, APressOnAnotherShownPartsMarbleIsIgnored) {
    // Both parts reached and unfinished: the later one is chosen, the earlier one shows free marbles.
    Seed(TypeModel::Heart,
         {{TypePart::Part_1, {{1}, true}}, {TypePart::Part_2, {{}, true}}, {TypePart::Part_3, {{}, false}}});
    Open(TypeModel::Heart);
    Seconds(0.7);
    ASSERT_EQ(Play().dataPartChoose->IndexPartChoose, 1);
    // The bait has to carry the chosen bucket's number; otherwise the press could be ignored for
    // its colour and not for its part.
    const int number = Play().itemColorBucketChoose->Number;
    const mt::Marbles* bait = nullptr;
    // Takes a marble that is unclaimed, has the right number and lies at local depth zero. The
    // loop does not stop at a match, so the last one is used.
    for (const auto& m : Part(0)->MarblesList)
        if (!m->isFillColor && m->Number == number && m->GetTransform().LocalPosition().z == 0.0f) bait = m.Get();
    ASSERT_NE(bait, nullptr);
    // The finger stays down for 0.4 seconds and 0.6 are stepped, so the press, the hold and the
    // release are all handled before counting.
    input->Hold(WindowPos(*bait), Now(), 0.4);
    Seconds(0.6);
    EXPECT_EQ(Claimed(0), 1) << "only its stored marble";
    EXPECT_EQ(Claimed(1), 1) << "the click alone colours one of the chosen part";
}

TEST_F(MendedFaultsTest, APointerDownWithNoChosenBucketStoresZero) {
    Open(TypeModel::Heart);
    // A value that cannot be mistaken for the expected result: if the pointer-down left the field
    // alone, it would still read 7.
    Play().NumberMarblesInBucket = 7;
    Play().itemColorBucketChoose = {};
    input->Tap(kOffModel, Now());
    Frames(2);
    EXPECT_EQ(Play().NumberMarblesInBucket, 0);
}

TEST_F(MendedFaultsTest, OnlyTheBucketChosenInThisOpeningShowsChosen) {
    Open(TypeModel::Heart);
    Seconds(0.7);
    Bucket(1)->BtnOnClick();
    Seconds(1.0);
    // Shows that the second bucket really was enlarged before leaving, so its normal size after
    // the reopening means that it was reset.
    ASSERT_FLOAT_EQ(Bucket(1)->GetTransform().LocalScale().x, 1.3f);
    Leave();
    Open(TypeModel::Heart);
    Seconds(1.0);
    ASSERT_EQ(Play().itemColorBucketChoose.Get(), Bucket(0));
    EXPECT_FLOAT_EQ(Bucket(0)->GetTransform().LocalScale().x, 1.3f);
    EXPECT_FLOAT_EQ(Bucket(1)->GetTransform().LocalScale().x, 1.0f) << "two buckets look chosen";
}

// Left while a flight was in the air and opened again before it landed: the landing reaches the
// record, and the marble shows coloured and is no longer counted as left.
TEST_F(MendedFaultsTest, ALateLandingAfterReopeningShowsColouredAndIsNotCountedAsLeft) {
    Open(TypeModel::Heart);
    Seconds(0.7);
    // Number, bucket quantity and marbles left are noted before the tap, as the figures that the
    // landing must lower by one.
    const int number = Play().itemColorBucketChoose->Number;
    const int before = Bucket(0)->Quantity;
    const int uncoloured = Part(0)->quantityMarblesUncolor;
    input->Tap(kOffModel, Now());
    Seconds(0.15); // launched, not landed
    ASSERT_EQ(Play().FlightsInAir(), 1);
    int target = -1;
    // A marble is claimed at launch through isFillColor but counts as coloured only after landing.
    // In this fresh model the first claimed marble is therefore the one in flight.
    for (int id = 0; id < static_cast<int>(Part(0)->MarblesList.size()) && target < 0; ++id)
        if (Part(0)->MarbleAt(id)->isFillColor) target = id;
    ASSERT_GE(target, 0);
    Leave();
    Open(TypeModel::Heart);
    // The reopened part was built without this marble, so the colour seen later can only have come
    // from the landing.
    ASSERT_FALSE(Part(0)->MarbleAt(target)->IsColored()) << "set up before the landing";
    Seconds(1.0);
    ASSERT_EQ(Play().FlightsInAir(), 0);
    const auto ids = Ids(TypeModel::Heart, TypePart::Part_1);
    // Exactly one entry: the landing must neither miss the record nor add the id twice.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), target), 1);
    EXPECT_TRUE(Part(0)->MarbleAt(target)->IsColored());
    EXPECT_EQ(Part(0)->quantityMarblesUncolor, uncoloured - 1);
    // Quantities can be compared only between buckets of the same number, so the choice is checked
    // first.
    ASSERT_EQ(Play().itemColorBucketChoose->Number, number);
    EXPECT_EQ(Play().itemColorBucketChoose->Quantity, before - 1);
}

// A finger held on the model while the rating prompt opens over it never rates on release;
// a tap begun on the prompt does.
TEST_F(MendedFaultsTest, APressBegunBeforeAPopupOpenedNeverPressesItsButtons) {
    Open(TypeModel::Heart);
    Seconds(0.7);
    mt::PanelRating& prompt = *Scene().rating.Get();
    // The prompt is shown for one frame so that its third star has a place on screen to measure,
    // then hidden again. The opening under test goes through CheckShow.
    prompt.GetGameObject().SetActive(true);
    Frames(1);
    const auto rect = engine::UISystem::Current().ScreenRectOf(prompt._btnArray[2]->GetGameObject());
    ASSERT_TRUE(rect.has_value());
    prompt.GetGameObject().SetActive(false);
    Frames(1);
    // Screen rectangles count y from the bottom and window input from the top, so y is flipped:
    // with a height of 1000, a centre at 300 becomes 700.
    const glm::vec2 star(rect->Center().x, static_cast<float>(engine::Input::ScreenHeight()) - rect->Center().y);
    auto lit = [&] { return prompt._btnRate->interactable; };

    // The finger is down from 0 to 1.5 seconds and the prompt opens at 0.4. The 2.0 seconds
    // stepped after that take in the release over the star.
    input->Hold(star, Now(), 1.5);
    Seconds(0.4);
    ASSERT_TRUE(prompt.CheckShow());
    Seconds(2.0);
    EXPECT_FALSE(lit()) << "the hold's release rated";
    EXPECT_EQ(prompt._btnArray[0]->GetComponent<engine::Image>()->GetSprite(), prompt._silverStar);

    // The same point as the hold, which proves that it does hit the star and that the hold was
    // ignored for when it began.
    input->Tap(star, Now());
    Seconds(1.0);
    EXPECT_TRUE(lit()) << "a tap on the star rates";
}

// The finger comes down just as the prompt opens, before the player can have seen it: that press
// was meant for the model and its release rates nothing.
TEST_F(MendedFaultsTest, APressBegunAsAPopupOpensNeverPressesItsButtons) {
    Open(TypeModel::Heart);
    Seconds(0.7);
    mt::PanelRating& prompt = *Scene().rating.Get();
    prompt.GetGameObject().SetActive(true);
    Frames(1);
    const auto rect = engine::UISystem::Current().ScreenRectOf(prompt._btnArray[2]->GetGameObject());
    ASSERT_TRUE(rect.has_value());
    prompt.GetGameObject().SetActive(false);
    Frames(1);
    const glm::vec2 star(rect->Center().x, static_cast<float>(engine::Input::ScreenHeight()) - rect->Center().y);
    ASSERT_TRUE(prompt.CheckShow());
    // Unlike the hold in the test before, this press begins with the prompt already open, so
    // checking that the prompt was there at the press is not enough.
    Frames(2); // drawn once: the finger was already on its way
    input->Hold(star, Now(), 0.5);
    Seconds(1.5);
    EXPECT_FALSE(prompt._btnRate->interactable) << "the release over the star rated";
    // By now the prompt has been open for over a second, so a press at the same point counts.
    input->Tap(star, Now());
    Seconds(1.0);
    EXPECT_TRUE(prompt._btnRate->interactable) << "a tap begun on the open prompt rates";
}

} // namespace
} // namespace mttest
