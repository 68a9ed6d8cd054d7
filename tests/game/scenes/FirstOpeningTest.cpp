// Opening a model for the first time and reopening one with saved progress.
#include "game/scenes/SceneFixture.h"

#include "catalogue/PopupChooseModelController.h"
#include "catalogue/PrefabItemModel.h"
#include "catalogue/ProcessController.h"
#include "core/GamePlayController.h"
#include "core/ItemColorBucket.h"
#include "core/ModelController.h"
#include "engine/ui/Button.h"

using mt::TypeModel;

namespace mttest {
namespace {

class FirstOpeningTest : public SceneFixture {};

TEST_F(FirstOpeningTest, OnlyThePartAtIndexZeroShowsAndSlidesInOverSixTenths) {
    // Clicks the tile directly so that the first checks see the part at the very start of its
    // slide, before any time has been stepped.
    ASSERT_TRUE(Menu().ListPrefabItemModels.at(TypeModel::Heart)->Button->Click());
    ASSERT_NE(Model(), nullptr);
    EXPECT_TRUE(Part(0)->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Part(1)->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Part(2)->GetGameObject().ActiveSelf());
    ASSERT_TRUE(Play().dataPartChoose);
    EXPECT_EQ(Play().dataPartChoose->IndexPartChoose, 0);

    const float startY = Part(0)->GetTransform().LocalPosition().y;
    EXPECT_FLOAT_EQ(startY, 0.5f) << "raised, ready to slide in";
    Seconds(0.3);
    EXPECT_FALSE(Menu().GetGameObject().ActiveSelf()) << "the selection screen is hidden";
    // Strictly between the two ends halfway through, which rules out a jump at either end of the
    // slide. The next wait brings the total to 0.65 s, just past the 0.6 s it takes.
    const float midY = Part(0)->GetTransform().LocalPosition().y;
    EXPECT_GT(midY, 0.0f);
    EXPECT_LT(midY, 0.5f);
    Seconds(0.35);
    EXPECT_FLOAT_EQ(Part(0)->GetTransform().LocalPosition().y, 0.0f);
}

TEST_F(FirstOpeningTest, PartRecordsAreCreatedAndSavedBeforeTheScreenOpens) {
    Open(TypeModel::Heart);
    // Reads back what was written to storage and not the live record, so part records that exist
    // only in memory would fail here.
    const auto stored = save->Load<mt::DataAllModel>("DataAllModel");
    const auto heart = stored.Find(TypeModel::Heart);
    ASSERT_TRUE(heart);
    EXPECT_EQ(heart->DataPartTheModel.size(), 3u);
    EXPECT_TRUE(Record(TypeModel::Heart)->DataPartTheModel.at(mt::TypePart::Part_1)->IsShow);
    // Part 0's six marbles split into three of number 1 and three of number 2. With two numbers in
    // the part, the third bucket stays hidden.
    EXPECT_EQ(Bucket(0)->Number, 1);
    EXPECT_EQ(Bucket(0)->Quantity, 3);
    EXPECT_EQ(Bucket(1)->Number, 2);
    EXPECT_EQ(Bucket(1)->Quantity, 3);
    EXPECT_FALSE(Bucket(2)->GetGameObject().ActiveSelf());
    EXPECT_EQ(Play().itemColorBucketChoose.Get(), Bucket(0));
}

TEST_F(FirstOpeningTest, ReopeningRestoresCompletePartsAndChoosesThePartialOne) {
    // Heart: part 0 has 6 marbles, part 1 has 4, part 2 has 3 (slots in the same order).
    Open(TypeModel::Heart);
    // The first visit is there to create the part records, which are then overwritten with made-up
    // progress.
    Leave();
    auto record = Record(TypeModel::Heart);
    record->DataPartTheModel[mt::TypePart::Part_1]->SetDataPartTheModel({0, 1, 2, 3, 4, 5}, true);
    // All four ids in reverse order: a part is complete by what its list holds, whatever order the
    // marbles were filled in.
    record->DataPartTheModel[mt::TypePart::Part_2]->SetDataPartTheModel({3, 2, 1, 0}, true);
    record->DataPartTheModel[mt::TypePart::Part_3]->SetDataPartTheModel({0}, true);
    record->IsPlay = true;
    Menu().SaveDataUser();
    // Starting again after the save makes the next opening work from stored progress.
    Launch();

    Open(TypeModel::Heart);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Part(i)->GetGameObject().ActiveSelf()) << i;
    EXPECT_EQ(Play().dataPartChoose->IndexPartChoose, 2);
    EXPECT_EQ(Part(0)->quantityMarblesUncolor, 0);
    EXPECT_EQ(Part(2)->quantityMarblesUncolor, 2);
    // Parts 0 and 1 are complete and part 2 has one marble of three, so the bar shows 2 of 3
    // parts. The single marble adds nothing.
    EXPECT_NEAR(Play().Process->FillAmount, 2.0f / 3.0f, 1e-6f) << "each complete part counts once";
    EXPECT_EQ(Bucket(0)->Number, 1);
    // Part 2 has three marbles and id 0 is filled, which leaves two of number 1.
    EXPECT_EQ(Bucket(0)->Quantity, 2) << "only the uncoloured marbles are counted";
    EXPECT_EQ(Claimed(2), 1);
}

} // namespace
} // namespace mttest
