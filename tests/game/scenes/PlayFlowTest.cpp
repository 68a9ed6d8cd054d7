// One model from tile to tile: opened, coloured to the end in automatic mode, the win, the rating prompt, the reward,
// back.
#include "game/scenes/SceneFixture.h"

#include "catalogue/PopupChooseModelController.h"
#include "catalogue/PrefabItemModel.h"
#include "catalogue/ProcessController.h"
#include "core/GamePlayController.h"
#include "core/ModelController.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/FakeServices.h"
#include "scenes/GameScene.h"
#include "screens/PanelRating.h"
#include "screens/PopupRVGold.h"
#include "view/PopupUIGamePlay.h"

using mt::TypeModel;
using platform::AdFormat;

namespace mttest {
namespace {

class PlayFlowTest : public SceneFixture {
protected:
    void SetUp() override {
        platform::AdMediation::SetCurrent(&ads);
        SceneFixture::SetUp();
        save->Save("KeyTut", true); // the automatic mode is offered once the tutorial is over
        Launch();
        ads.CompleteInit();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        platform::AdMediation::SetCurrent(nullptr);
    }
    // The rewarded ad on screen is watched to its end.
    void WatchRewarded() {
        platform::AdMediation::FormatEvents& events = ads.Events(AdFormat::Rewarded);
        events.OnAdReceivedReward.Raise("rewarded", platform::AdReward{"gold", 1}, platform::AdInfo{});
        events.OnAdHidden.Raise("rewarded", platform::AdInfo{});
        Frames(1);
    }
    bool Shown(const engine::GameObject& object) const { return object.ActiveInHierarchy(); }
    mt::PopupRVGold& Reward() const { return *Scene().reward.Get(); }
    mt::PanelRating& Rating() const { return *Scene().rating.Get(); }

    // Opens Heart, earns the automatic mode with a rewarded ad and lets it colour every marble.
    void ColourHeartAutomatically() {
        Open(TypeModel::Heart);
        ASSERT_TRUE(Shown(Play().BtnAutoFillTest->GetGameObject()));
        ads.ready[AdFormat::Rewarded] = true;
        ASSERT_TRUE(Press("BtnAutoFillTest"));
        ASSERT_EQ(ads.ShowsOf(AdFormat::Rewarded), 1);
        EXPECT_FALSE(Play().isAutoFill) << "nothing before the reward";
        WatchRewarded();
        EXPECT_TRUE(Shown(Play().BtnAutoFillTestOff->GetGameObject()));
        EXPECT_FALSE(Shown(Play().BtnAutoFillTest->GetGameObject()));
        ASSERT_TRUE(StepUntil([&] { return Record(TypeModel::Heart)->IsDone; }, 60.0)) << "coloured without a press";
    }

    FakeAdMediation ads;
};

TEST_F(PlayFlowTest, AutomaticModeColoursToTheEndThenTheWinAsksForARatingOnce) {
    ColourHeartAutomatically();
    for (int i = 0; i < Model()->PartCount(); ++i)
        EXPECT_EQ(Part(i)->quantityMarblesUncolor, 0);
    Seconds(0.6);
    EXPECT_TRUE(Scene().hud->fxWin->IsPlaying());
    EXPECT_FALSE(Shown(*Scene().hud->GroupUIPlay.Get())) << "the colouring controls go at once";
    Seconds(mt::PopupUIGamePlay::kWinGroupDelaySeconds);
    EXPECT_TRUE(Shown(*Scene().hud->GroupShowWin.Get()));
    EXPECT_TRUE(Shown(Rating().GetGameObject())) << "the first win asks for a rating";
    EXPECT_FALSE(Shown(Reward().GetGameObject())) << "the reward waits for the prompt";
    EXPECT_TRUE(save->Load<bool>("KeyRating"));

    ASSERT_TRUE(Press("_btnLater"));
    EXPECT_FALSE(Shown(Rating().GetGameObject()));
    EXPECT_TRUE(Shown(Reward().GetGameObject())) << "closing the prompt on a done model opens the reward";
    EXPECT_FALSE(save->Load<bool>("KeyRating")) << "later: it may ask again";
}

struct RewardCase {
    const char* name;
    const char* button;
    bool adReady;
    bool watched;
};

class RewardFlow : public PlayFlowTest, public ::testing::WithParamInterface<RewardCase> {};

// The reward popup pays the model's gold on Continue, its arrow's multiple after a watched ad,
// and nothing while no ad is ready; back on the tiles the model shows done and the balance new.
TEST_P(RewardFlow, PaysThenBackShowsTheDoneTileAndTheBalance) {
    const RewardCase& c = GetParam();
    save->Save("KeyRating", true); // rated before: straight from the win to the reward
    ColourHeartAutomatically();
    Seconds(0.6 + mt::PopupUIGamePlay::kWinGroupDelaySeconds);
    ASSERT_TRUE(Shown(Reward().GetGameObject()));
    EXPECT_FALSE(Shown(Rating().GetGameObject()));

    ads.ready[AdFormat::Rewarded] = c.adReady;
    const int offered = std::string(c.button) == "btnContinue" ? Reward().amountGoldPlus : Reward().amountGoldPlusAds;
    EXPECT_GT(offered, 0);
    ASSERT_TRUE(Press(c.button));
    if (c.watched) WatchRewarded();
    const int paid = c.adReady || std::string(c.button) == "btnContinue" ? offered : 0;
    EXPECT_EQ(save->Load<int>("Coin", 0), paid);
    EXPECT_EQ(Shown(Reward().GetGameObject()), paid == 0) << "it stays open while nothing was paid";
    if (paid == 0) return;
    EXPECT_EQ(Scene().hud->txtMoneyUser->GetText(), std::to_string(paid));

    ASSERT_TRUE(Press("BtnHome"));
    EXPECT_TRUE(Shown(Menu().GetGameObject()));
    EXPECT_FALSE(Shown(Scene().hud->GetGameObject()));
    const mt::PrefabItemModel& tile = *Menu().ListPrefabItemModels.at(TypeModel::Heart).Get();
    EXPECT_FALSE(tile.ImgIconDefault->GetGameObject().ActiveSelf()) << "the full-colour picture only";
    EXPECT_FLOAT_EQ(tile.ImgIcon->FillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(tile.ProcessController->FillAmount, 1.0f);
    EXPECT_EQ(tile.ProcessController->txtProcess->GetText(), "100%");
    EXPECT_EQ(Menu().txtCoin->GetText(), std::to_string(paid));
}

INSTANTIATE_TEST_SUITE_P(Exits, RewardFlow,
                         ::testing::Values(RewardCase{"Continue", "btnContinue", false, false},
                                           RewardCase{"WatchedAd", "btnArrow", true, true},
                                           RewardCase{"NoAdReady", "btnArrow", false, false}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// Coming back from a model half done shows its tile filled to the parts finished before the one
// in progress; the picture fill and the bar agree.
TEST_F(PlayFlowTest, LeavingMidwayShowsTheFinishedPartsOnTheTile) {
    Open(TypeModel::Heart);
    const int first = Part(0)->quantityMarblesUncolor;
    for (int i = 0; i < first + 1; ++i) {
        input->Tap(kOffModel, world->GetClock().Now());
        ASSERT_TRUE(StepUntil([&] { return input->Finished() && Play().FlightsInAir() == 0; }, 2.0));
    }
    ASSERT_EQ(Play().dataPartChoose->IndexPartChoose, 1) << "the first part done, the second begun";
    Leave();
    const mt::PrefabItemModel& tile = *Menu().ListPrefabItemModels.at(TypeModel::Heart).Get();
    EXPECT_NEAR(tile.ImgIcon->FillAmount(), 1.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(tile.ProcessController->FillAmount, 1.0f / 3.0f, 1e-6f);
    EXPECT_TRUE(tile.ImgIconDefault->GetGameObject().ActiveSelf());
}

} // namespace
} // namespace mttest
