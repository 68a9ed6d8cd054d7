// The daily gift popup: its three exits, the day it records, and the rule that opens it once a day.
#include "screens/PopupDaily.h"

#include "ads/AdsManager.h"
#include "catalogue/CoinBalance.h"
#include "catalogue/KeyES3Manager.h"
#include "catalogue/PopupChooseModelController.h"
#include "core/UiSound.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiKit.h"
#include "platform/WallClock.h"

#include <chrono>

namespace mt {

namespace {

// The year is kept beside the day number because day numbers repeat: day 32 is 1 February in every
// year.
struct LocalDay {
    int year;
    int dayOfYear; // 1 to 366
};

LocalDay Today() {
    using namespace std::chrono;
    // Flooring to whole days drops the time, so the day changes at local midnight.
    const local_days day = floor<days>(platform::WallClock::Current().LocalNow());
    const year_month_day date{day};
    const local_days newYear{date.year() / January / 1};
    // The difference counts from zero, hence the one added: 1 January gives 0 + 1 = 1, and 31
    // December of a leap year gives 365 + 1 = 366.
    return {static_cast<int>(date.year()), static_cast<int>((day - newYear).count()) + 1};
}

int Balance() { return engine::SaveStore::Current().Load<int>(KeyES3Manager::KeyCoin, 0); }

} // namespace

void PopupDaily::Awake() {
    engine::Bind(BtnWatchAds, this, &PopupDaily::OnClickBtnWatchAds);
    engine::Bind(BtnNoThank, this, &PopupDaily::OnClickBtnNoThank);
    engine::Bind(BtnClose, this, &PopupDaily::OnClickBtnClose);
}

void PopupDaily::Start() {
    if (!IsNewDay()) {
        GetGameObject().SetActive(false);
        return;
    }
    if (BtnNoThank) BtnNoThank->GetGameObject().SetActive(false);
    StartCoroutine(ShowBtnNoThanks());
}

bool PopupDaily::IsNewDay() {
    const engine::SaveStore& store = engine::SaveStore::Current();
    const LocalDay today = Today();
    // A missing key loads as 0, which no real day number equals, so a store without a saved date
    // counts as a new day. The test is for difference, not for later, so a clock set back to
    // another day also opens the popup.
    return store.Load<int>(KeyES3Manager::KeyYear, 0) != today.year ||
           store.Load<int>(KeyES3Manager::KeyDate, 0) != today.dayOfYear;
}

void PopupDaily::SaveDate() {
    engine::SaveStore& store = engine::SaveStore::Current();
    store.Save<int>(KeyES3Manager::KeyYear, Today().year);
    store.Save<int>(KeyES3Manager::KeyDate, Today().dayOfYear);
}

void PopupDaily::AddCoin(int balance, int gold) {
    engine::SaveStore::Current().Save<int>(KeyES3Manager::KeyCoin, CoinBalance::Plus(balance, gold));
}

void PopupDaily::Leave() {
    GetGameObject().SetActive(false);
    if (PopupChooseModelController* menu = PopupChooseModelController::I()) menu->UpdateCoinUI();
}

void PopupDaily::OnClickBtnWatchAds() {
    UiSound::Click();
    AdsManager* ads = AdsManager::Instance.Get();
    // Without an ad manager the press records nothing, and the popup stays open with its other
    // exits.
    if (ads == nullptr) return;
    // The gift goes on the balance of the press, not on whatever it is when the ad ends.
    const int balance = Balance();
    // The callback holds a handle instead of this, because the popup may be gone when the ad ends.
    // The day and the coins are saved either way; only leaving needs the popup.
    const engine::Handle<PopupDaily> self(this);
    ads->ShowRewarded(
        [self, balance] {
            SaveDate();
            AddCoin(balance, kGoldWatchAds);
            if (PopupDaily* popup = self.Get()) popup->Leave();
        },
        "");
}

void PopupDaily::OnClickBtnNoThank() {
    UiSound::Click();
    // The callback is empty because the smaller exit does not depend on the ad: the day and the
    // gift are saved straight after the request.
    if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowInterstitial([] {}, "", false);
    SaveDate();
    AddCoin(Balance(), kGoldNoThank);
    Leave();
}

// Closing uses up the day without a gift. The balance is unchanged, so the menu's coin label needs
// no refresh.
void PopupDaily::OnClickBtnClose() {
    SaveDate();
    GetGameObject().SetActive(false);
}

engine::Routine PopupDaily::ShowBtnNoThanks() {
    co_await engine::WaitForSeconds{kNoThanksDelaySeconds};
    if (BtnNoThank) BtnNoThank->GetGameObject().SetActive(true);
}

} // namespace mt
