// The background colour panel: save, close and default, what each stores and paints, and how play resumes.
#include "game/screens/PopupFixture.h"

#include "core/GamePlayController.h"
#include "core/ModelController.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/Image.h"
#include "screens/ColorController.h"
#include "screens/SettingController.h"
#include "view/PopupUIGamePlay.h"

namespace mttest {
namespace {

// The three colours differ in their channels, so the one found after a press tells whether the
// panel kept, stored or reset the colour.
constexpr glm::vec4 kOld{0.2f, 0.3f, 0.4f, 1.0f};
constexpr glm::vec4 kPicked{0.9f, 0.1f, 0.5f, 1.0f};
// Channels are bytes divided by 255, so 209 becomes about 0.82.
constexpr glm::vec4 kDefault{209.0f / 255.0f, 226.0f / 255.0f, 253.0f / 255.0f, 1.0f};

// Joins a colour panel to the HUD, with both background images the HUD paints, and starts from an
// older colour. Tests open the panel through the HUD, pick a colour and leave by a button.
class ColorPanelTest : public PopupFixture {
protected:
    ColorPanelTest() {
        panel = mt::ColorController::Build(Canvas());
        panel->uiGamePlay = hud;
        hud->picker = panel->picker;
        hud->imgBG = engine::GameObject::Create("imgBG")->AddComponent<engine::Image>();
        hud->imgBg2 = engine::GameObject::Create("imgBg2")->AddComponent<engine::Image>();
        panel->picker->SetCurrentColor(kOld);
        // Comes after the picker holds kOld and both images exist, so the earlier colour is in
        // place before a panel is opened.
        hud->SetUpUIBG(false); // the colour chosen some earlier time
    }
    // As the HUD's background-colour button does it.
    void OpenAndPick(glm::vec4 color) {
        play->isPauseAutoFill = true;
        input->SetActive(false);
        model->GetGameObject().SetActive(false);
        hud->BtnChageColorBg();
        panel->picker->SetCurrentColor(color);
    }
    glm::vec4 StoredColor() const {
        // No fallback is given, so all four channels are expected to be in the store.
        return {save->Load<float>("ColorR"), save->Load<float>("ColorG"), save->Load<float>("ColorB"),
                save->Load<float>("ColorA")};
    }
    mt::ColorController* panel = nullptr;
};

struct ButtonCase {
    const char* name;
    const char* button;
    glm::vec4 after; // stored, painted and left in the picker
    // Requests added by this one press, not a running total.
    int interstitials;
};

const ButtonCase kButtonCases[] = {
    {"Save", "BtnColorSave", kPicked, 1},
    {"Close", "BtnColorClose", kOld, 1},
    {"Default", "BtnColorDefault", kDefault, 0},
};

class ColorPanelButton : public ColorPanelTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ColorPanelButton, ClosesResumesShowsTheModelAndKeepsOrStoresTheColour) {
    const ButtonCase& c = GetParam();
    OpenAndPick(kPicked);
    ASSERT_TRUE(panel->frame->ActiveSelf()) << "the backdrop comes with the picker";
    // Counts are taken just before the press, so sounds and requests from the set-up do not
    // matter.
    const int clicks = Clicks();
    const int interstitials = InterstitialRequests();

    ASSERT_TRUE(engine::Button::Press(c.button));

    EXPECT_FALSE(panel->GetGameObject().ActiveSelf());
    EXPECT_FALSE(panel->frame->ActiveSelf());
    EXPECT_TRUE(input->ActiveSelf());
    EXPECT_TRUE(model->GetGameObject().ActiveSelf());
    EXPECT_FALSE(play->isPauseAutoFill);
    EXPECT_FALSE(play->isPause);
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_EQ(InterstitialRequests(), interstitials + c.interstitials);
    // The store, both images and the picker must agree. After Close that means kOld everywhere:
    // the red of 0.9 just picked falls back to 0.2.
    EXPECT_EQ(StoredColor(), c.after);
    EXPECT_EQ(hud->imgBG->Color(), c.after);
    EXPECT_EQ(hud->imgBg2->Color(), c.after);
    EXPECT_EQ(panel->picker->CurrentColor(), c.after) << "the next opening starts on this colour";
}

INSTANTIATE_TEST_SUITE_P(Buttons, ColorPanelButton, ::testing::ValuesIn(kButtonCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(ColorPanelTest, OpeningClosesTheSettingsPanel) {
    mt::SettingController* settings = mt::SettingController::Build(Canvas());
    hud->SettingController = settings;
    // The settings are shown first, so the flag being false at the end proves that opening the
    // colour panel closed them.
    settings->Show(true);
    OpenAndPick(kPicked);
    EXPECT_FALSE(settings->animator->GetBool("isShow"));
}

TEST_F(ColorPanelTest, PickerStartsOnTheDefaultColour) {
    // A second panel is built because the constructor has already moved the first one's picker to
    // kOld.
    EXPECT_EQ(mt::ColorController::Build(Canvas())->picker->CurrentColor(), kDefault);
}

} // namespace
} // namespace mttest
