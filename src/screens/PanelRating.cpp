// The rating prompt: opening it over a paused game, lighting the stars, its answers and closing.
#include "screens/PanelRating.h"

#include "catalogue/KeyES3Manager.h"
#include "core/GamePlayController.h"
#include "core/ModelController.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/PrefsStore.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "services/InAppReview.h"
#include "view/PopupUIGamePlay.h"
#include "view/RotateWithMouse.h"

namespace mt {

namespace {

// Drives the rating prompt from opening to closing. CheckShow reads the stored state, pauses the
// game and shows the first step; the listeners added in Start turn presses into the LightStars and
// RateRoutine coroutines or into plain answers; Hide lifts the pause again. Star choices travel as
// zero-based indices, so 4 means five stars. The flag rewardOffered_ is cleared by CheckShow and
// keeps one showing of the prompt from asking for the reward popup twice.
void SetStar(const engine::Handle<engine::Button>& star, const engine::SpriteRef& sprite) {
    if (engine::Image* image = star ? star->GetComponent<engine::Image>() : nullptr) image->SetSprite(sprite);
}

} // namespace

GamePlayController* PanelRating::Play() const {
    // The controller set on the component wins; the global one is the fallback and may be null, so
    // callers test the result.
    return gamePlayController ? gamePlayController.Get() : GamePlayController::I();
}

void PanelRating::Pause(bool paused) const {
    GamePlayController* play = Play();
    if (play == nullptr) return;
    play->isPauseAutoFill = paused;
    if (paused) play->Lock();
    else play->UnLock();
    if (RotateWithMouse* rotate = play->RotateWithMouse.Get()) rotate->isPause = paused;
}

bool PanelRating::CheckShow() {
    const int state = engine::PrefsStore::Current().GetInt(kIsShowRate, 0);
    // An unset key reads as 0, and 2 opens the prompt as well. StoreAnswered writes 1, which keeps
    // it shut.
    if (state != 0 && state != 2) return false;
    Pause(true);
    rewardOffered_ = false;
    GetGameObject().SetActive(true);
    ResetSteps();
    return true;
}

void PanelRating::ResetSteps() {
    for (const auto& star : _btnArray)
        SetStar(star, _silverStar);
    // Rate stays disabled until LightStars has finished, so a star has been chosen by the time it
    // can be pressed.
    if (_btnRate) _btnRate->interactable = false;
    if (_step1) _step1->SetActive(true);
    if (_step2) _step2->SetActive(false);
}

void PanelRating::Start() {
    // The listeners hold a handle instead of a bare pointer and do nothing once the component is
    // gone.
    const engine::Handle<PanelRating> self(this);
    for (std::size_t i = 0; i < _btnArray.size(); ++i) {
        if (!_btnArray[i]) continue;
        const int index = static_cast<int>(i);
        _btnArray[i]->AddListener([self, index] {
            if (!self) return;
            self->_rateCount = index;
            self->StartCoroutine(self->LightStars(index));
        });
    }
    const auto wire = [&self](const engine::Handle<engine::Button>& button, void (PanelRating::*handler)()) {
        if (button)
            button->AddListener([self, handler] {
                if (PanelRating* prompt = self.Get()) (prompt->*handler)();
            });
    };
    if (_btnRate)
        _btnRate->AddListener([self] {
            if (!self) return;
            self->StartCoroutine(self->RateRoutine(self->_rateCount));
            StoreAnswered();
        });
    if (_btnLater)
        _btnLater->AddListener([self] {
            if (!self) return;
            // Later leaves kIsShowRate as it was, so a following CheckShow can open the prompt
            // again, unlike the exits that go through StoreAnswered.
            engine::SaveStore::Current().Save<bool>(KeyES3Manager::KeyRating, false);
            self->Hide();
        });
    wire(_btnNever, &PanelRating::Answer);
    wire(_btnNoThanks, &PanelRating::Answer);
    wire(_btnGiveFeedback, &PanelRating::Answer);
}

void PanelRating::Update() {
    // A model's set-up ends by unlocking the input; while the prompt is up it stays locked.
    GamePlayController* play = Play();
    // One cleared flag is enough to pause again; while both hold, Lock is not called each frame.
    if (play != nullptr && (!play->isPause || !play->isPauseAutoFill)) Pause(true);
}

engine::Routine PanelRating::LightStars(int count) {
    for (const auto& star : _btnArray)
        SetStar(star, _silverStar);
    // The bound includes count because it is an index: a tap on the third star gives 2, lights 0,
    // 1 and 2 at 0.1 s apart, and enables Rate after 0.3 s.
    for (int k = 0; k <= count && k < static_cast<int>(_btnArray.size()); ++k) {
        SetStar(_btnArray[static_cast<std::size_t>(k)], _goldStar);
        co_await engine::WaitForSeconds{kStarStepSeconds};
    }
    if (_btnRate) _btnRate->interactable = true;
    // The fifth star needs no press on Rate: the review starts, the answer is stored and the
    // prompt closes here.
    if (count != 4) co_return;
    StartStoreReview();
    StoreAnswered();
    Hide();
}

void PanelRating::RateForUs(int rateCount) {
    _rateCount = rateCount;
    StartCoroutine(RateRoutine(rateCount));
}

engine::Routine PanelRating::RateRoutine(int rateCount) {
    // Indices 0 to 3 are one to four stars. They swap to the feedback step and leave the prompt
    // open, so closing is up to that step's buttons.
    if (rateCount <= 3) {
        OfferReward();
        if (_step1) _step1->SetActive(false);
        if (_step2) _step2->SetActive(true);
        co_return;
    }
    StartStoreReview();
    // For index 4 the wait is 4 * 0.1 + 0.5 = 0.9 s.
    co_await engine::WaitForSeconds{static_cast<float>(rateCount) * kStarStepSeconds + 0.5f};
    Hide();
}

void PanelRating::StartStoreReview() const {
    if (InAppReview* review = InAppReview::Instance.Get()) review->StartCoroutine(review->RequestReview());
}

void PanelRating::StoreAnswered() {
    engine::PrefsStore& prefs = engine::PrefsStore::Current();
    prefs.SetInt(kIsShowRate, 1);
    prefs.Save();
}

void PanelRating::Answer() {
    StoreAnswered();
    Hide();
}

bool PanelRating::ModelDone() const {
    const GamePlayController* play = Play();
    const ModelController* model = play != nullptr ? play->model.Get() : nullptr;
    return model != nullptr && model->isDone;
}

void PanelRating::OfferReward() {
    if (!ModelDone() || rewardOffered_) return;
    rewardOffered_ = true;
    GamePlayController* play = GamePlayController::I();
    if (PopupUIGamePlay* hud = play != nullptr ? play->UIGamePlay.Get() : nullptr) hud->ShowPopupRVGold();
}

void PanelRating::Hide() {
    // Unpausing and deactivating happen in one call, so Update gets no frame in between to lock
    // the input again.
    Pause(false);
    GetGameObject().SetActive(false);
    engine::Log::Info("Model đó đã done chưa: {}", ModelDone() ? "True" : "False");
    OfferReward();
}

} // namespace mt
