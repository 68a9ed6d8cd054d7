// The reward popup: opening and closing around the colouring input, the two ways out, the coin burst.
#include "screens/PopupRVGold.h"

#include "ads/AdsManager.h"
#include "catalogue/CoinBalance.h"
#include "catalogue/KeyES3Manager.h"
#include "core/GamePlayController.h"
#include "core/UiSound.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/resources/ObjectPool.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/SaveStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "screens/PopupRVGoldLayout.h"
#include "view/PopupUIGamePlay.h"

#include <string>

namespace mt {

namespace {

// Runs one showing of the reward popup, from the moment it is enabled until a payout hides it.
// Enabling shuts off the colouring input, lays the parts out, shows the MREC and sets the base
// amount; disabling gives the input back and hides the MREC. The two amounts are the shared state:
// SetAmountGold sets the base, MultiplyAmountGold derives the ad amount from it, and both exits
// pay through SaveCoin before zeroing them. Continue hides the popup at once, while the ad path
// pays on the reward and leaves the burst and the hiding until the ad has gone.
void AskInterstitial() {
    if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowInterstitial([] {}, "", false);
}

// Screen pixels per unit of the canvas an element is drawn by.
float CanvasScale(const engine::GameObject& object) {
    // The walk starts at the object itself, so its own canvas wins over one further up.
    for (const engine::Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent())
        if (const auto* canvas = t->GetGameObject().GetComponent<engine::Canvas>())
            return canvas->ScaleFactor(engine::UISystem::Current().ScreenSize());
    // With no canvas above, one unit counts as one pixel, which also keeps the divisions by this
    // value valid.
    return 1.0f;
}

// An element centred on its canvas, moved and scaled there.
void Place(engine::RectTransform* rect, glm::vec2 at, float scale) {
    if (rect == nullptr) return;
    // Both anchors sit on the parent's middle, so the anchored position set next is an offset from
    // the centre, as the layout's numbers are.
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetAnchoredPosition(at);
    rect->GetTransform().SetLocalScale(glm::vec3(scale, scale, 1.0f));
}

} // namespace

void PopupRVGold::Awake() {
    // The listeners hold a handle and test it, so a press that comes after the popup is destroyed
    // does nothing.
    const engine::Handle<PopupRVGold> self(this);
    if (btnContinue)
        btnContinue->AddListener([self] {
            if (self) self->OnClickButtonContinue();
        });
    if (btnArrow)
        btnArrow->AddListener([self] {
            if (self) self->OnClickButtonAds();
        });
}

void PopupRVGold::SetInputActive(bool active) {
    GamePlayController* play = GamePlayController::I();
    if (play == nullptr || !play->UIGamePlay) return;
    if (engine::GameObject* input = play->UIGamePlay->InputController.Get()) input->SetActive(active);
}

void PopupRVGold::OnEnable() {
    SetInputActive(false);
    LayOut();
    // The MREC stays away while the rating panel is up; a missing panel counts as not up.
    // PlaceMRec reads the slot's rectangle, so it has to follow LayOut.
    if (!(_panelRating && _panelRating->ActiveSelf()))
        if (AdsManager* ads = AdsManager::Instance.Get()) {
            PlaceMRec();
            ads->ShowMRec();
        }
    SetAmountGold(goldPerModel);
    ShowBalance();
}

void PopupRVGold::OnDisable() {
    SetInputActive(true);
    if (AdsManager* ads = AdsManager::Instance.Get()) ads->HideMRec();
}

void PopupRVGold::LateUpdate() {
    const glm::vec2 before = laidOutFor_;
    LayOut();
    // LayOut changes laidOutFor_ only when the screen size differs, so the ad service is called on
    // a resize and not every frame.
    if (laidOutFor_ != before) PlaceMRec();
}

void PopupRVGold::LayOut() {
    const glm::vec2 screen = engine::UISystem::Current().ScreenSize();
    // laidOutFor_ starts at -1, which no real screen size equals, so the first call does the
    // layout.
    if (screen == laidOutFor_) return;
    laidOutFor_ = screen;
    // The layout works in canvas units: a 1440x2560 screen at scale 2 becomes 720x1280, where the
    // tall arrangement wins with the panel at y 71 and scale 1.
    const PopupRVGoldLayout layout = PopupRVGoldLayout::For(screen / CanvasScale(GetGameObject()));
    Place(balance_.Get(), layout.balance, 1.0f);
    Place(panel_.Get(), layout.panel, layout.panelScale);
    if (engine::RectTransform* slot = mrecSlot_.Get()) {
        // The slot keeps scale 1 because MrecSize already includes mrecScale; scaling here too
        // would shrink it twice.
        Place(slot, layout.mrec, 1.0f);
        slot->SetSizeDelta(layout.MrecSize());
    }
    // The start offset shrinks with the panel, so the coins leave from the same spot on it: with
    // the panel at y 71 and scale 1, that is 71 + 108 = 179.
    if (parentCoinAnim)
        Place(parentCoinAnim->GetComponent<engine::RectTransform>(), layout.panel + kCoinsFrom * layout.panelScale,
              1.0f);
}

void PopupRVGold::PlaceMRec() const {
    AdsManager* ads = AdsManager::Instance.Get();
    const auto slot = mrecSlot_ ? engine::UISystem::Current().ScreenRectOf(mrecSlot_->GetGameObject()) : std::nullopt;
    if (ads != nullptr && slot) ads->PlaceMRec(slot->min, slot->size);
}

void PopupRVGold::OnClickButtonContinue() {
    UiSound::Click();
    // Pays the base amount, never the multiplied one, and must run before the zeroing below.
    SaveCoin(amountGoldPlus);
    amountGoldPlus = 0;
    amountGoldPlusAds = 0;
    GetGameObject().SetActive(false);
    AskInterstitial();
}

void PopupRVGold::OnClickButtonAds() {
    UiSound::Click();
    AdsManager* ads = AdsManager::Instance.Get();
    // Without an ad service the press only clicks: nothing is paid and the popup stays open.
    if (ads == nullptr) return;
    // The gold is the one the button showed when pressed, wherever the arrow is when the ad ends.
    const int gold = amountGoldPlusAds;
    const engine::Handle<PopupRVGold> self(this);
    ads->ShowRewarded(
        [self, gold] {
            PopupRVGold* popup = self.Get();
            if (popup == nullptr) return;
            // The balance is stored here, before the burst, so the flying coins are only for show.
            popup->SaveCoin(gold);
            popup->amountGoldPlus = 0;
            popup->amountGoldPlusAds = 0;
            // The reward arrives while the ad still covers the game: the coins wait for it to go,
            // or they would land unseen.
            if (AdsManager* manager = AdsManager::Instance.Get())
                manager->RunWhenFullScreenClosed([self] {
                    if (PopupRVGold* shown = self.Get()) shown->CloseWithCoinBurst();
                });
        },
        "");
}

void PopupRVGold::CloseWithCoinBurst() {
    Animate();
    GetGameObject().SetActive(false);
}

void PopupRVGold::MultiplyAmountGold(int number) {
    // Uses the base amount of this moment: 3 on a base of 50 gives 150, and after a payout the
    // result is 0.
    amountGoldPlusAds = number * amountGoldPlus;
    if (txtGoldSeeAds) txtGoldSeeAds->SetText(std::to_string(amountGoldPlusAds));
}

void PopupRVGold::SetAmountGold(int amountGold) {
    // The ad amount is not recomputed here; it follows at the next MultiplyAmountGold.
    amountGoldPlus = amountGold;
    if (txtGoldPlus) txtGoldPlus->SetText(std::string("+").append(std::to_string(amountGold)));
}

void PopupRVGold::SaveCoin(int moneyPlus) {
    engine::SaveStore& store = engine::SaveStore::Current();
    store.Save<int>(KeyES3Manager::KeyCoin, CoinBalance::Plus(store.Load<int>(KeyES3Manager::KeyCoin, 0), moneyPlus));
    ShowBalance();
}

void PopupRVGold::ShowBalance() {
    if (txtAmountGold)
        txtAmountGold->SetText(std::to_string(engine::SaveStore::Current().Load<int>(KeyES3Manager::KeyCoin, 0)));
}

glm::vec2 PopupRVGold::CoinTarget() const {
    engine::UISystem& ui = engine::UISystem::Current();
    const auto icon = iconGold ? ui.ScreenRectOf(iconGold->GetGameObject()) : std::nullopt;
    // The coin parent is dereferenced unchecked, so callers must test it first, as Animate does.
    const auto parent = ui.ScreenRectOf(*parentCoinAnim.Get());
    if (!icon || !parent) return glm::vec2(0.0f);
    // The distance is measured in screen pixels and divided into canvas units: 300 pixels at scale
    // 2 are 150 units.
    return (icon->Center() - parent->Center()) / CanvasScale(*parentCoinAnim.Get());
}

void PopupRVGold::Animate() {
    if (!objCoin || !parentCoinAnim) {
        engine::Log::Warn("PopupRVGold: no coin template or coin parent, no coin burst");
        // A missing template costs only the coins; the interstitial is still asked for.
        AskInterstitial();
        return;
    }
    const glm::vec2 target = CoinTarget();
    engine::ObjectPool& pool = engine::ObjectPool::Instance();
    engine::Handle<PopupUIGamePlay> hud;
    if (GamePlayController* play = GamePlayController::I()) hud = play->UIGamePlay;
    for (int i = 0; i < kCoinCount; ++i) {
        engine::GameObject* coin = pool.Spawn(*objCoin.Get(), &parentCoinAnim->GetTransform());
        coin->SetActive(true);
        auto* rect = coin->GetComponent<engine::RectTransform>();
        if (rect == nullptr) {
            pool.Return(coin);
            continue;
        }
        rect->SetAnchoredPosition({static_cast<float>(engine::Random::Range(-speed, speed)), 0.0f});
        // Each coin draws its own flight time, so they land spread out instead of all together.
        const float duration = engine::Random::Range(kMinFlightSeconds, kMaxFlightSeconds);
        // The coin may be destroyed before its flight ends, so the callback looks it up again
        // through a handle.
        const engine::Handle<engine::GameObject> flying(coin);
        // Marks the coin spawned last, not the one landing last, since flight times are random;
        // its landing refreshes the HUD's coin text.
        const bool last = i == kCoinCount - 1;
        engine::Tweens::AnchorPos(*rect, target, duration)
            .OnComplete([flying, last, hud] {
                if (engine::GameObject* c = flying.Get()) {
                    c->SetActive(false);
                    engine::ObjectPool::Instance().Return(c);
                }
                if (last && hud) hud->UpdateTxtMoeney();
            })
            .Detach();
    }
    // Asked for as soon as the flights have started, without waiting for the coins to land.
    AskInterstitial();
}

} // namespace mt
