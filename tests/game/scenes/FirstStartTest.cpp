// A fresh install started as the program starts: welcome screen, game scene, and what is stored by then.
#include "game/scenes/SceneFixture.h"

#include "ads/AdsManager.h"
#include "catalogue/PopupChooseModelController.h"
#include "catalogue/PrefabItemModel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "scenes/GameScene.h"
#include "support/FixtureCatalogue.h"
#include "widgets/ScrollGrid.h"

namespace mttest {
namespace {

class FirstStartTest : public SceneFixture {
protected:
    // Set in the constructor because the test framework runs it before SetUp, where the fixture
    // does its starting.
    FirstStartTest() { fromStartup = true; }
};

TEST_F(FirstStartTest, StoresTheFirstRunFlagsAndOneUntouchedRecordPerModel) {
    EXPECT_EQ(save->Load<bool>("KeyTut"), false);
    EXPECT_EQ(save->Load<bool>("KeyRating"), false);
    EXPECT_EQ(save->Load<bool>("sound"), true);
    EXPECT_EQ(save->Load<bool>("music"), true);
    // These two keys must be absent, not stored with a default value: nothing has written them
    // during a first start.
    EXPECT_FALSE(save->KeyExists("vibration"));
    EXPECT_FALSE(save->KeyExists("Coin"));
    EXPECT_EQ(prefs->GetInt("CountOpenGame", 0), 1);
    const auto tree = save->Load<mt::DataAllModel>("DataAllModel");
    // Comparing sizes first catches a missing record, which the loop below could not notice
    // because it visits just the records that exist.
    ASSERT_EQ(tree.DataAll.size(), mt::FixtureCatalogue::Models().size());
    for (const auto& [type, model] : tree.DataAll) {
        EXPECT_TRUE(model->IsLock && !model->IsPlay && !model->IsDone) << mt::TypeModelName(type);
        EXPECT_TRUE(model->DataPartTheModel.empty()) << mt::TypeModelName(type);
    }
}

TEST_F(FirstStartTest, OpensOnTheTilesWithTheBalanceAtZero) {
    EXPECT_EQ(world->ActiveScene(), mt::GameScene::kBuildIndex);
    EXPECT_TRUE(Menu().GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(Scene().welcome->ActiveSelf()) << "the game scene's welcome panel waits for the back button";
    EXPECT_EQ(Menu().txtCoin->GetText(), "0");
    // The grid component sits on the parent of the tile container, one level above the object that
    // holds the tiles.
    const auto* grid = Menu().transformsConten->GetTransform().Parent()->GetGameObject().GetComponent<mt::ScrollGrid>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->Columns(), 3) << "three fit the portrait window";
    for (mt::TypeModel type : mt::FixtureCatalogue::Models())
        EXPECT_EQ(Menu().ListPrefabItemModels.at(type)->GetGameObject().Name(), mt::TypeModelName(type));
}

// The selection screen's back shows the game scene's own welcome panel: Play brings the tiles
// back without running the welcome again (no services made, no scene loaded).
TEST_F(FirstStartTest, BackShowsThePlainWelcomePanelWhosePlayBringsTheTilesBack) {
    // Remembered so that it can be compared after Play: a welcome run a second time would be
    // expected to show as a different instance.
    const mt::AdsManager* services = mt::AdsManager::Instance.Get();
    ASSERT_TRUE(Press("BtnBack"));
    EXPECT_FALSE(Menu().GetGameObject().ActiveSelf());
    EXPECT_TRUE(Scene().welcome->ActiveSelf());
    ASSERT_TRUE(Press("BtnPlay"));
    EXPECT_TRUE(Menu().GetGameObject().ActiveSelf());
    EXPECT_FALSE(Scene().welcome->ActiveSelf());
    // A scene load could follow the button with a delay, so the checks wait long enough for a late
    // one to show.
    Seconds(7.0);
    EXPECT_EQ(mt::AdsManager::Instance.Get(), services);
    EXPECT_EQ(world->ActiveScene(), mt::GameScene::kBuildIndex);
    EXPECT_TRUE(Menu().GetGameObject().ActiveSelf()) << "no reload replaced the screen";
}

} // namespace
} // namespace mttest
