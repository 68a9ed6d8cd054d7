// The HUD's small settings panel: a gear that opens it and three switches (music, sound effects, haptics).
#pragma once

#include "engine/core/Handle.h"
#include "engine/render/Sprite.h"
#include "engine/routine/AsyncScheduler.h"
#include "engine/scene/Component.h"

namespace engine {
class Animator;
class Button;
class Image;
class Transform;
} // namespace engine

namespace mt {

// The flags mirror the sound controller's switches, which store them. Turning effects off waits
// 300 ms so the click of that press is still heard; presses of the sound switch that arrive
// during that wait are ignored, so the stored value and the button always agree.
class SettingController : public engine::Component {
public:
    static constexpr const char* kShowParameter = "isShow";
    static constexpr int kSoundOffDelayMilliseconds = 300;

    engine::SpriteRef UILockMussic;
    engine::SpriteRef UILockSound;
    engine::SpriteRef UILockHaptic;
    engine::SpriteRef UIMussic;
    engine::SpriteRef UISound;
    engine::SpriteRef UIHaptic;
    engine::Handle<engine::Button> btnMussic;
    engine::Handle<engine::Button> btnSound;
    engine::Handle<engine::Button> btnHaptic;
    engine::Handle<engine::Button> btnSetting;
    bool isMussic = true;
    bool isSound = true;
    bool isHaptic = true;
    engine::Handle<engine::Animator> animator;

    void Awake() override;
    void OnEnable() override;

    void Show(bool isState);
    void EvenBtnSetting();
    void EventBtnMussic();
    void EventBtnSound();
    void EventBtnHaptic();
    void SetUpMussic(bool _isMussic);

    // Whether a sound-off press is still waiting out its 300 ms.
    bool SoundSwitchPending() const { return soundPending_; }

    // The gear in the top-right corner of the parent with the panel dropping below it, closed.
    static SettingController* Build(engine::Transform* parent);

private:
    static void SetSprite(const engine::Handle<engine::Button>& button, const engine::SpriteRef& sprite);
    void OnPressSound();
    static engine::AsyncTask SoundOffLater(engine::Handle<SettingController> self);

    bool soundPending_ = false;
};

} // namespace mt
