// The settings panel: opening it, the three switches and the delayed sound-off.
#include "screens/SettingController.h"

#include "audio/SoundController.h"
#include "catalogue/PlayerPrefParameter.h"
#include "core/UiSound.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiKit.h"

namespace mt {

// Wires the panel's buttons and keeps three flags, their button sprites and the sound controller
// in step. OnEnable loads the flags from the store, closes the panel and redraws the switches; a
// press then flips its flag, swaps the sprite and tells the sound controller. Only turning sound
// off is spread over time: the sprite changes at once, soundPending_ blocks further presses, and
// SoundOffLater changes the flag after the delay.
void SettingController::Awake() {
    const engine::Handle<SettingController> self(this);
    if (btnMussic)
        btnMussic->AddListener([self] {
            if (!self) return;
            self->EventBtnMussic();
            UiSound::Click();
        });
    engine::Bind(btnSound, this, &SettingController::OnPressSound);
    if (btnHaptic)
        btnHaptic->AddListener([self] {
            if (!self) return;
            UiSound::Click();
            self->EventBtnHaptic();
        });
    engine::Bind(btnSetting, this, &SettingController::EvenBtnSetting);
}

void SettingController::OnEnable() {
    const engine::SaveStore& store = engine::SaveStore::Current();
    // A missing key counts as on, so all three switches start on when nothing has been stored.
    isSound = store.Load<bool>(PlayerPrefParameter::SOUND, true);
    isMussic = store.Load<bool>(PlayerPrefParameter::MUSIC, true);
    isHaptic = store.Load<bool>(PlayerPrefParameter::VIBRATION, true);
    Show(false);
    SetSprite(btnMussic, isMussic ? UIMussic : UILockMussic);
    SetSprite(btnSound, isSound ? UISound : UILockSound);
    SetSprite(btnHaptic, isHaptic ? UIHaptic : UILockHaptic);
}

// A missing button, or one without an image, is skipped. The native size is taken again because
// the on and off sprites may differ in size.
void SettingController::SetSprite(const engine::Handle<engine::Button>& button, const engine::SpriteRef& sprite) {
    engine::Image* image = button ? button->GetComponent<engine::Image>() : nullptr;
    if (image == nullptr) return;
    image->SetSprite(sprite);
    image->SetNativeSize();
}

void SettingController::Show(bool isState) {
    if (animator) animator->SetBool(kShowParameter, isState);
}

void SettingController::EvenBtnSetting() {
    UiSound::Click();
    // Without an animator this asks for true, and Show then does nothing.
    Show(!(animator && animator->GetBool(kShowParameter)));
}

void SettingController::EventBtnMussic() {
    isMussic = !isMussic;
    SetSprite(btnMussic, isMussic ? UIMussic : UILockMussic);
    if (SoundController* sound = SoundController::I()) sound->SetMusicOn(isMussic);
}

void SettingController::EventBtnHaptic() {
    isHaptic = !isHaptic;
    SetSprite(btnHaptic, isHaptic ? UIHaptic : UILockHaptic);
    if (SoundController* sound = SoundController::I()) sound->IsVibrationOn(isHaptic);
}

// Changes the flag alone; the sprite and the sound controller are not updated here.
void SettingController::SetUpMussic(bool _isMussic) { isMussic = _isMussic; }

void SettingController::OnPressSound() {
    // A press during the 300 ms wait would leave the button and the stored switch disagreeing.
    if (soundPending_) return;
    // Clicks here only on the way to off, while effects can still be heard. On the way to on,
    // EventBtnSound clicks instead, so a press gives one click either way.
    if (isSound) UiSound::Click();
    EventBtnSound();
}

void SettingController::EventBtnSound() {
    if (soundPending_) return;
    // Draws the state being switched to, the opposite of isSound, because the flag itself changes
    // further down or after the delay.
    SetSprite(btnSound, isSound ? UILockSound : UISound);
    if (!isSound) {
        if (SoundController* sound = SoundController::I()) sound->SetSoundOn(true);
        // Has to follow SetSoundOn(true), or the click would come while effects are still off.
        UiSound::Click();
        isSound = true;
        return;
    }
    soundPending_ = true;
    // The task gets a handle instead of a bare pointer, as the panel may be destroyed during the
    // wait.
    SoundOffLater(engine::Handle<SettingController>(this)).Detach();
}

engine::AsyncTask SettingController::SoundOffLater(engine::Handle<SettingController> self) {
    co_await engine::AsyncScheduler::Delay(kSoundOffDelayMilliseconds);
    SettingController* settings = self.Get();
    // If the panel has gone, the task ends here and SetSoundOn(false) is not called.
    if (settings == nullptr) co_return;
    if (settings->isSound)
        if (SoundController* sound = SoundController::I()) sound->SetSoundOn(false);
    settings->isSound = !settings->isSound;
    settings->soundPending_ = false;
}

} // namespace mt
