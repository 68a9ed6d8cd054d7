// The unlock popup: the price check, paying in coins, unlocking after a rewarded ad, closing.
#include "screens/PopupUnLock.h"

#include "ads/AdsManager.h"
#include "catalogue/KeyES3Manager.h"
#include "catalogue/PopupChooseModelController.h"
#include "catalogue/PrefabItemModel.h"
#include "core/UiSound.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace mt {

namespace {
// Unlocks one catalogue model for coins or for a rewarded ad. SetUp stores the price, the model's
// type and its tile, and the two paying handlers work from those fields. Both end in UnlockRecord,
// which changes and saves the user's data, and HideBadgeAndClose, which updates the tile; only the
// coin route touches the balance, which is read from the store afresh each time.
int Balance() { return engine::SaveStore::Current().Load<int>(KeyES3Manager::KeyCoin, 0); }
} // namespace

void PopupUnLock::Awake() {
    // The listeners hold a handle instead of this, so a press that comes after the popup is gone
    // finds null and does nothing.
    const engine::Handle<PopupUnLock> self(this);
    const auto wire = [&self](const engine::Handle<engine::Button>& button, void (PopupUnLock::*handler)()) {
        if (button)
            button->AddListener([self, handler] {
                if (PopupUnLock* popup = self.Get()) (popup->*handler)();
            });
    };
    wire(btnUnLockByCoin, &PopupUnLock::OnClickBtnUnLockByCoin);
    wire(btnUnLockByWatchAds, &PopupUnLock::OnClickBtnUnLockByWatchAds);
    wire(btnClose, &PopupUnLock::OnClickBtnClose);
}

void PopupUnLock::OnEnable() {
    // Enabling always brings the notice back and SetUp can only hide it, so SetUp's choice lasts
    // only when it runs after the popup is enabled.
    if (EnoughCoin) EnoughCoin->SetActive(true);
}

void PopupUnLock::SetUp(int _coin, PrefabItemModel* prefabItemModel, TypeModel typeModel) {
    coin = _coin;
    if (txtCoin) txtCoin->SetText(std::to_string(_coin));
    _prefabItemModel = prefabItemModel;
    _typeModel = typeModel;
    if (Balance() >= coin && EnoughCoin) EnoughCoin->SetActive(false);
}

void PopupUnLock::UnlockRecord() const {
    PopupChooseModelController* menu = PopupChooseModelController::I();
    if (menu == nullptr) return;
    if (const std::shared_ptr<DataModel> record = menu->dataUserAllModel.Find(_typeModel)) record->IsLock = false;
    menu->SaveDataUser();
}

void PopupUnLock::HideBadgeAndClose() {
    if (_prefabItemModel && _prefabItemModel->ImgLock) _prefabItemModel->ImgLock->GetGameObject().SetActive(false);
    GetGameObject().SetActive(false);
}

void PopupUnLock::OnClickBtnUnLockByCoin() {
    UiSound::Click();
    const int balance = Balance();
    // The coin button still answers while the notice shows, so the price is checked again here. An
    // exact match is enough: 100 coins against a price of 100 leaves 0.
    if (balance < coin) return;
    UnlockRecord();
    engine::SaveStore::Current().Save<int>(KeyES3Manager::KeyCoin, balance - coin);
    HideBadgeAndClose();
}

void PopupUnLock::OnClickBtnUnLockByWatchAds() {
    UiSound::Click();
    AdsManager* ads = AdsManager::Instance.Get();
    if (ads == nullptr) return;
    // The reward may arrive after the popup is gone, hence the handle. The callback reads the
    // stored model and tile when it runs, not when the button was pressed.
    const engine::Handle<PopupUnLock> self(this);
    ads->ShowRewarded(
        [self] {
            if (PopupUnLock* popup = self.Get()) {
                popup->UnlockRecord();
                popup->HideBadgeAndClose();
            }
        },
        "");
}

void PopupUnLock::OnClickBtnClose() {
    UiSound::Click();
    GetGameObject().SetActive(false);
}

} // namespace mt
