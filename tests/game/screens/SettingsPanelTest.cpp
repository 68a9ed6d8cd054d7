// The settings panel: the three switches, their stored keys and pictures, the delayed sound-off, the gear.
#include "game/screens/PopupFixture.h"

#include "audio/SoundController.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "screens/SettingController.h"

namespace mttest {
namespace {

// Checks that button picture, stored key, panel field and sound controller agree after presses on
// the settings panel. Nothing is built until a test calls Open(), so stored values can be prepared
// first and are read as the panel wakes. Music and vibration change within the press, and so does
// switching sound on; switching sound off shows its picture first and takes effect 300 ms later,
// so those tests step time and look on both sides of that moment.
class SettingsPanelTest : public PopupFixture {
protected:
    // The panel wakes (and reads the stored switches) here.
    mt::SettingController& Open() {
        settings = mt::SettingController::Build(Canvas());
        return *settings;
    }
    // Returns the sprite the button is showing now; comparing it with the panel's own sprite
    // fields tells whether the on or the off picture is up.
    const engine::SpriteRef& Picture(const engine::Handle<engine::Button>& button) const {
        return button->GetComponent<engine::Image>()->GetSprite();
    }
    // An empty result means that the key was never written, which a plain Load could not tell
    // apart from a stored false. Comparing with true or false therefore also demands that the key
    // exists.
    std::optional<bool> StoredSwitch(const char* key) const {
        return save->KeyExists(key) ? std::optional<bool>(save->Load<bool>(key)) : std::nullopt;
    }
    mt::SettingController* settings = nullptr;
};

struct SwitchCase {
    const char* name;
    const char* key;
    // Pointers to members let one test body serve several switches: panel.*c.button picks the
    // field on the panel just built.
    engine::Handle<engine::Button> mt::SettingController::*button;
    engine::SpriteRef mt::SettingController::*offPicture;
};

// Sound is left out because its off switch is delayed, while this test expects the stored value
// straight after the press.
const SwitchCase kSwitchCases[] = {
    {"Music", "music", &mt::SettingController::btnMussic, &mt::SettingController::UILockMussic},
    {"Vibration", "vibration", &mt::SettingController::btnHaptic, &mt::SettingController::UILockHaptic},
};

class SettingsSwitch : public SettingsPanelTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SettingsSwitch, PressStoresTheFlippedSwitchAtOnceWithOneClickAndTheOffPicture) {
    const SwitchCase& c = GetParam();
    mt::SettingController& panel = Open();
    const int clicks = Clicks();
    // Presses by the object's actual name, taken from the handle, so the table needs no second
    // copy of it.
    ASSERT_TRUE(engine::Button::Press((panel.*c.button)->GetGameObject().Name()));
    EXPECT_EQ(StoredSwitch(c.key), false);
    EXPECT_EQ(Picture(panel.*c.button), panel.*c.offPicture);
    EXPECT_EQ(Clicks(), clicks + 1);
    // Follows without any time step, as these switches have no waiting period: false and then true
    // are stored within the same frame.
    ASSERT_TRUE(engine::Button::Press((panel.*c.button)->GetGameObject().Name()));
    EXPECT_EQ(StoredSwitch(c.key), true);
    EXPECT_NE(Picture(panel.*c.button), panel.*c.offPicture);
}

INSTANTIATE_TEST_SUITE_P(Switches, SettingsSwitch, ::testing::ValuesIn(kSwitchCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(SettingsPanelTest, MusicSwitchPausesTheMusicAtOnce) {
    mt::SettingController& panel = Open();
    ASSERT_TRUE(engine::Button::Press("btnMussic"));
    // Checks the sound controller itself, not only the panel's field, since the two are separate
    // states that must change together.
    EXPECT_FALSE(sound->IsMusicOn());
    EXPECT_FALSE(panel.isMussic);
}

TEST_F(SettingsPanelTest, SoundOffShowsTheOffPictureAtOnceAndGoesSilent300MillisecondsLater) {
    mt::SettingController& panel = Open();
    const int clicks = Clicks();
    ASSERT_TRUE(engine::Button::Press("btnSound"));
    EXPECT_EQ(Clicks(), clicks + 1) << "the click of the press itself is heard";
    EXPECT_EQ(Picture(panel.btnSound), panel.UILockSound);
    // The picture runs ahead of the real state: during the wait it already shows off, while the
    // controller and isSound still say on.
    Seconds(0.2);
    EXPECT_TRUE(sound->IsSoundOn());
    EXPECT_TRUE(panel.isSound);
    // The two steps total 0.35 s, just past the 0.3 s delay, after which the controller, the store
    // and the field have all turned off.
    Seconds(0.15);
    EXPECT_FALSE(sound->IsSoundOn());
    EXPECT_EQ(StoredSwitch("sound"), false);
    EXPECT_FALSE(panel.isSound);
}

TEST_F(SettingsPanelTest, SoundOnSwitchesEffectsOnThenClicks) {
    // The stored key decides what the panel shows and SetSoundOn what is heard, so both are set to
    // off before the panel wakes.
    save->Save<bool>("sound", false);
    sound->SetSoundOn(false);
    mt::SettingController& panel = Open();
    ASSERT_EQ(Picture(panel.btnSound), panel.UILockSound);
    const int clicks = Clicks();
    ASSERT_TRUE(engine::Button::Press("btnSound"));
    EXPECT_EQ(Clicks(), clicks + 1) << "the click plays once effects are back on";
    EXPECT_EQ(StoredSwitch("sound"), true);
    EXPECT_EQ(Picture(panel.btnSound), panel.UISound);
    EXPECT_TRUE(panel.isSound);
}

TEST_F(SettingsPanelTest, SoundPressesDuringTheWaitAreIgnoredSoButtonAndStoreAgree) {
    mt::SettingController& panel = Open();
    ASSERT_TRUE(engine::Button::Press("btnSound"));
    // Counted after the first press, so its click is not mistaken for one from the ignored press.
    const int clicks = Clicks();
    Seconds(0.1);
    ASSERT_TRUE(engine::Button::Press("btnSound"));
    EXPECT_EQ(Clicks(), clicks) << "an ignored press is silent";
    EXPECT_TRUE(panel.SoundSwitchPending());
    // Now 0.6 s after the first press, well past the delay, so the wait must have ended with the
    // first press's choice kept.
    Seconds(0.5);
    EXPECT_FALSE(panel.SoundSwitchPending());
    EXPECT_EQ(StoredSwitch("sound"), false);
    EXPECT_EQ(Picture(panel.btnSound), panel.UILockSound);
    // Switching on has no delay, so the new value can be checked without stepping time.
    ASSERT_TRUE(engine::Button::Press("btnSound"));
    EXPECT_EQ(StoredSwitch("sound"), true) << "after the wait the switch takes presses again";
}

TEST_F(SettingsPanelTest, GearTogglesTheOpenParameterWithAClick) {
    mt::SettingController& panel = Open();
    EXPECT_FALSE(panel.animator->GetBool("isShow")) << "the panel starts closed";
    const int clicks = Clicks();
    ASSERT_TRUE(engine::Button::Press("btnSetting"));
    EXPECT_TRUE(panel.animator->GetBool("isShow"));
    ASSERT_TRUE(engine::Button::Press("btnSetting"));
    EXPECT_FALSE(panel.animator->GetBool("isShow"));
    EXPECT_EQ(Clicks(), clicks + 2);
}

TEST_F(SettingsPanelTest, EnablingShowsTheStoredSwitchesWithOnPicturesWhenNoneIsStored) {
    mt::SettingController& fresh = Open();
    EXPECT_EQ(Picture(fresh.btnMussic), fresh.UIMussic);
    EXPECT_EQ(Picture(fresh.btnSound), fresh.UISound);
    EXPECT_EQ(Picture(fresh.btnHaptic), fresh.UIHaptic);

    // Written behind the panel's back: the fields change only when the panel is enabled again,
    // hence the off and on below.
    save->Save<bool>("music", false);
    save->Save<bool>("vibration", false);
    fresh.GetGameObject().SetActive(false);
    fresh.GetGameObject().SetActive(true);
    EXPECT_FALSE(fresh.isMussic);
    EXPECT_FALSE(fresh.isHaptic);
    // The sound key was never stored, so re-enabling must fall back to on.
    EXPECT_TRUE(fresh.isSound);
    EXPECT_EQ(Picture(fresh.btnMussic), fresh.UILockMussic);
    EXPECT_EQ(Picture(fresh.btnHaptic), fresh.UILockHaptic);
    EXPECT_EQ(fresh.btnMussic->GetComponent<engine::RectTransform>()->SizeDelta(), fresh.UILockMussic->size)
        << "resized to the picture's own size";
}

} // namespace
} // namespace mttest
