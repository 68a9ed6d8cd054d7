// The unlock popup: paying the price in coins, unlocking after a rewarded ad, closing without a change.
#include "game/screens/PopupFixture.h"

#include "catalogue/PopupChooseModelController.h"
#include "catalogue/PrefabItemModel.h"
#include "core/DataAllModel.h"
#include "core/DataModel.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/PopupUnLock.h"

namespace mttest {
namespace {

// Offers one locked model through the unlock popup and follows each way out of it: paying,
// watching an ad, or closing. The fixture supplies the menu that holds the progress record, and a
// catalogue tile with its lock badge. Offer() sets a balance and a price, a button is pressed by
// name, and the tests then compare the record in memory, the saved tree, the badge, the popup and
// the balance, which have to change together.
constexpr mt::TypeModel kModel = mt::TypeModel::Train;

class UnlockPopupTest : public PopupFixture {
protected:
    UnlockPopupTest() {
        menu = engine::GameObject::Create("PopupChooseModelController")->AddComponent<mt::PopupChooseModelController>();
        Frames(1); // its first frame writes the (empty) progress tree
        record = std::make_shared<mt::DataModel>();
        record->IsLock = true;
        // The menu and the test share this record, so an unlock is visible here without a reload.
        // It joins after the first frame has written the tree, so the saved copy lacks it until
        // the popup saves.
        menu->dataUserAllModel.DataAll[kModel] = record;
        tile = engine::GameObject::Create("Tile")->AddComponent<mt::PrefabItemModel>();
        tile->ImgLock = engine::GameObject::Create("ImgLock", &tile->GetTransform())->AddComponent<engine::Image>();
        popup = mt::PopupUnLock::Build(Canvas());
    }
    // The order matters: the balance must be stored before SetUp compares it with the price, and
    // the popup activated before SetUp because enabling it brings the shortfall note back.
    void Offer(int balance, int price) {
        save->Save<int>("Coin", balance);
        popup->GetGameObject().SetActive(true);
        popup->SetUp(price, tile, kModel);
    }
    // Reads the saved tree, not the shared record. Call it only after an unlock, as the model has
    // no saved entry before that.
    bool StoredLock() const { return save->Load<mt::DataAllModel>("DataAllModel").Find(kModel)->IsLock; }
    bool BadgeShown() const { return tile->ImgLock->GetGameObject().ActiveSelf(); }
    bool Showing() const { return popup->GetGameObject().ActiveSelf(); }

    mt::PopupChooseModelController* menu = nullptr;
    std::shared_ptr<mt::DataModel> record;
    mt::PrefabItemModel* tile = nullptr;
    mt::PopupUnLock* popup = nullptr;
};

struct PriceCase {
    const char* name;
    int price;
    // Whether the fixed balance of 300 covers the price.
    bool enough;
};

class UnlockByCoin : public UnlockPopupTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(UnlockByCoin, PaysAndUnlocksOnlyWhenTheBalanceCoversThePrice) {
    const PriceCase& c = GetParam();
    Offer(300, c.price);
    EXPECT_EQ(popup->txtCoin->GetText(), std::to_string(c.price));
    EXPECT_EQ(popup->EnoughCoin->ActiveSelf(), !c.enough) << "the shortfall note";
    const int clicks = Clicks();
    ASSERT_TRUE(engine::Button::Press("btnUnLockByCoin"));
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_EQ(Stored("Coin"), c.enough ? 0 : 300);
    EXPECT_EQ(record->IsLock, !c.enough);
    EXPECT_EQ(BadgeShown(), !c.enough);
    EXPECT_EQ(Showing(), !c.enough);
    // The saved entry exists only after a purchase, so the refused case must not look for it.
    if (c.enough) {
        EXPECT_FALSE(StoredLock()) << "the record is saved";
    }
}

INSTANTIATE_TEST_SUITE_P(Prices, UnlockByCoin,
                         ::testing::Values(PriceCase{"Exact", 300, true}, PriceCase{"OneShort", 301, false}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(UnlockPopupTest, RewardedAdUnlocksOnceGrantedWithoutTouchingTheBalance) {
    // The balance of 20 could not cover the price of 300, so an unlock here can only come from the
    // ad.
    Offer(20, 300);
    ASSERT_TRUE(engine::Button::Press("btnUnLockByWatchAds"));
    EXPECT_TRUE(record->IsLock) << "nothing before the reward";
    EXPECT_TRUE(Showing());
    WatchRewarded();
    EXPECT_FALSE(record->IsLock);
    EXPECT_FALSE(StoredLock());
    EXPECT_FALSE(BadgeShown());
    EXPECT_FALSE(Showing());
    EXPECT_EQ(Stored("Coin"), 20);
}

TEST_F(UnlockPopupTest, WithNoAdReadyThePlayerIsToldAndNothingUnlocks) {
    Offer(20, 300);
    // The popup is already open at this point, so readiness has to be judged at the press.
    ads.ready[platform::AdFormat::Rewarded] = false;
    ASSERT_TRUE(engine::Button::Press("btnUnLockByWatchAds"));
    EXPECT_EQ(os.toasts, std::vector<std::string>{"No video available right now"});
    EXPECT_TRUE(record->IsLock);
    EXPECT_TRUE(Showing());
}

TEST_F(UnlockPopupTest, CloseChangesNothing) {
    // The player could afford this model, so an unchanged balance and lock show that closing never
    // buys.
    Offer(500, 300);
    const int clicks = Clicks();
    ASSERT_TRUE(engine::Button::Press("btnClose"));
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_FALSE(Showing());
    EXPECT_TRUE(record->IsLock);
    EXPECT_TRUE(BadgeShown());
    EXPECT_EQ(Stored("Coin"), 500);
}

TEST_F(UnlockPopupTest, EnablingAfterSetUpShowsTheShortfallNoteAgain) {
    Offer(500, 300);
    ASSERT_FALSE(popup->EnoughCoin->ActiveSelf());
    // Enabled again without SetUp, the popup shows the note although 500 covers 300. Code that
    // reopens it must therefore call SetUp after activating it.
    popup->GetGameObject().SetActive(false);
    popup->GetGameObject().SetActive(true);
    EXPECT_TRUE(popup->EnoughCoin->ActiveSelf());
}

} // namespace
} // namespace mttest
