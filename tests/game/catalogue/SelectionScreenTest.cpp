// The selection screen: the first-run tree, the merge with the catalogue, tiles, taps and checkpoints.
#include "game/scenes/SceneFixture.h"

#include "catalogue/PopupChooseModelController.h"
#include "catalogue/PrefabItemModel.h"
#include "catalogue/ProcessController.h"
#include "core/GamePlayController.h"
#include "core/ModelController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "support/FixtureCatalogue.h"

using mt::TypeModel;
using mt::TypePart;

namespace mttest {
namespace {

// Drives the selection screen through whole program starts on a real save file and checks tiles,
// the stored tree and the log. Two views of the progress matter: Stored reads the saved tree,
// while Record gives the one the running game holds, and they differ until something saves. To
// start from a chosen tree a test calls Store, which quits, overwrites the entry and launches
// again. Open and Leave then walk into a model and back, which is when saving and redrawing are
// checked.
class SelectionScreenTest : public SceneFixture {
protected:
    // The lookup throws when the menu has no tile for the type, so this suits only models the
    // catalogue offers.
    mt::PrefabItemModel& Tile(TypeModel type) const { return *Menu().ListPrefabItemModels.at(type).Get(); }
    mt::DataAllModel Stored() const { return save->Load<mt::DataAllModel>("DataAllModel"); }
    // Replaces the stored tree and starts the program again on it.
    void Store(const mt::DataAllModel& tree) {
        Shutdown(); // quitting saves the live tree: write ours after it
        // A temporary store, gone at the end of the statement, so the file is written before
        // Launch reads it.
        engine::SaveStore(dir / "save.json").Save("DataAllModel", tree);
        Launch();
    }
    // The same state the first start gives a model: locked, not played, not done and without
    // parts.
    static std::shared_ptr<mt::DataModel> Fresh() {
        auto model = std::make_shared<mt::DataModel>();
        model->SetDataModel({}, true, false, false);
        return model;
    }
};

TEST_F(SelectionScreenTest, FirstStartStoresOneLockedUnplayedModelPerTileWithNoParts) {
    const auto tree = Stored();
    ASSERT_EQ(tree.DataAll.size(), mt::FixtureCatalogue::Models().size());
    for (TypeModel type : mt::FixtureCatalogue::Models()) {
        const auto model = tree.Find(type);
        ASSERT_TRUE(model) << mt::TypeModelName(type);
        EXPECT_TRUE(model->IsLock);
        EXPECT_FALSE(model->IsPlay);
        EXPECT_FALSE(model->IsDone);
        EXPECT_TRUE(model->DataPartTheModel.empty());
        EXPECT_EQ(Tile(type).GetGameObject().Name(), mt::TypeModelName(type));
        EXPECT_FLOAT_EQ(Tile(type).ImgIcon->FillAmount(), 0.0f);
    }
}

TEST_F(SelectionScreenTest, EveryCatalogueModelMissingFromTheTreeIsAddedWhateverTheCounts) {
    // As many models as the catalogue, but one of them swapped for a model it no longer offers.
    mt::DataAllModel tree;
    // The tree has three models, just like the catalogue, so comparing sizes alone would not
    // notice that Train is absent.
    tree.DataAll[TypeModel::Heart] = Fresh();
    tree.DataAll[TypeModel::Car] = Fresh();
    tree.DataAll[TypeModel::Popy] = Fresh();
    Store(tree);
    ASSERT_TRUE(Record(TypeModel::Train));
    EXPECT_TRUE(Record(TypeModel::Train)->IsLock);
    EXPECT_TRUE(Record(TypeModel::Popy)) << "kept, though no tile shows it";
    // Read before Open on purpose, since opening a model is what saves the merged tree.
    EXPECT_FALSE(Stored().Find(TypeModel::Train)) << "the merge is not saved by itself";
    Open(TypeModel::Train);
    EXPECT_TRUE(Stored().Find(TypeModel::Train)) << "opening saves it with its new part records";
}

TEST_F(SelectionScreenTest, TilesShowTheShownPartsBeforeTheOneInProgressAndDoneModelsFull) {
    mt::DataAllModel tree = Stored();
    // Find hands out the shared record, so the changes below reach the tree that Store writes.
    auto heart = tree.Find(TypeModel::Heart);
    // Three part records make the divisor of the tile's fill 3, even though the third stays empty.
    for (int slot = 0; slot < 3; ++slot)
        heart->DataPartTheModel[static_cast<TypePart>(slot)] = std::make_shared<mt::DataPartTheModel>();
    heart->DataPartTheModel[TypePart::Part_1]->SetDataPartTheModel({0, 1, 2, 3, 4, 5}, true);
    heart->DataPartTheModel[TypePart::Part_2]->SetDataPartTheModel({0}, true);
    heart->IsPlay = true;
    auto car = tree.Find(TypeModel::Car);
    car->IsPlay = true;
    car->IsDone = true;
    Store(tree);
    // Parts 1 and 2 are both shown, but the second is the one in progress, so one of three counts.
    EXPECT_NEAR(Tile(TypeModel::Heart).ImgIcon->FillAmount(), 1.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(Tile(TypeModel::Heart).ProcessController->FillAmount, 1.0f / 3.0f, 1e-6f);
    // Car has no part records at all, so its full tile can only come from IsDone.
    EXPECT_FLOAT_EQ(Tile(TypeModel::Car).ImgIcon->FillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(Tile(TypeModel::Car).ProcessController->FillAmount, 1.0f);
    EXPECT_FALSE(Tile(TypeModel::Car).ImgIconDefault->GetGameObject().ActiveSelf());
}

TEST_F(SelectionScreenTest, ReturningFromAModelRedrawsItsTile) {
    Open(TypeModel::Heart);
    Play().isTest = true;
    Play().isAutoFill = true;
    // Index 1 means the first of three parts is finished and the second has begun, which gives the
    // 1/3 expected on the tile after leaving.
    ASSERT_TRUE(StepUntil([&] { return Play().dataPartChoose->IndexPartChoose == 1; }, 5.0));
    Leave();
    EXPECT_TRUE(Menu().GetGameObject().ActiveSelf());
    EXPECT_FALSE(Play().GetGameObject().ActiveSelf());
    EXPECT_NEAR(Tile(TypeModel::Heart).ImgIcon->FillAmount(), 1.0f / 3.0f, 1e-6f);
    EXPECT_FLOAT_EQ(Tile(TypeModel::Car).ImgIcon->FillAmount(), 0.0f);
    EXPECT_FALSE(Play().isTest) << "automatic filling goes off with the screen";
    EXPECT_FALSE(Play().isAutoFill);
}

TEST_F(SelectionScreenTest, PickCheckpointIsLoggedOncePerInstallAndEveryPickIsLogged) {
    Open(TypeModel::Heart);
    // The pointer is kept to compare after the second Open; a template loaded again would show up
    // as another address.
    const mt::ModelController* templ = Menu().AssetModels.at(TypeModel::Heart).Get();
    Leave();
    Open(TypeModel::Heart);
    EXPECT_EQ(Menu().AssetModels.at(TypeModel::Heart).Get(), templ) << "the template is loaded once per run";
    Leave();
    // A second start on the same save: the pick checkpoint must stay at one, so the note that it
    // was logged has to outlive the run.
    Launch();
    Open(TypeModel::Car);
    EXPECT_EQ(LogCount("level_checkpointcheckpoint_pick_item"), 1);
    EXPECT_EQ(LogCount("LogEvent : pick_model_Heart"), 2);
    EXPECT_EQ(LogCount("LogEvent : pick_model_Car"), 1);
}

TEST_F(SelectionScreenTest, DeletedProgressIsWrittenAgainByTheNextSave) {
    Menu().BtnDeleteData();
    // Only the stored entry goes; the tree in memory remains, which is why Heart can still be
    // opened and saved below.
    EXPECT_FALSE(save->KeyExists("DataAllModel"));
    Open(TypeModel::Heart);
    EXPECT_TRUE(Stored().Find(TypeModel::Heart));
}

} // namespace
} // namespace mttest
