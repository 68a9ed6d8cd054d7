// The reading aids' rows of the settings panel: layout, presses and what they show.
#include "screens/ViewAidSettings.h"

#include "core/UiSound.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/GameUi.h"
#include "screens/PopupArt.h"
#include "view/ViewAidPrefs.h"

namespace mt {

using engine::UiKit;
using engine::UiPlace;

namespace {

// Adds two rows to a settings card and keeps them showing the stored reading-aid choices. A press
// clicks, stores the next choice through ViewAidPrefs and calls ShowChoices, which reads the
// choice back, so the component holds no copy that could go stale. Enabling the panel redraws the
// same way. Build fills the handles that Awake and ShowChoices use, so the card should stay
// inactive until Build has returned.
constexpr glm::vec2 kChoiceSize{132.0f, 56.0f};

void RowLabel(engine::GameObject& card, const std::string& name, const std::string& text, float y) {
    engine::Text* label = GameUi::Label(card, name, {{0.0f, 0.5f}, {0.0f, 0.5f}, {110.0f, y}, {180.0f, 60.0f}}, text,
                                        32, GameUi::kInk, true);
    label->SetAlignment(engine::TextAnchor::MiddleLeft);
}

} // namespace

void ViewAidSettings::Awake() {
    // The listeners hold a handle, so a press that arrives after the component is gone stops at
    // their first check.
    const engine::Handle<ViewAidSettings> self(this);
    if (btnNumbers)
        btnNumbers->AddListener([self] {
            if (!self) return;
            UiSound::Click();
            self->EventBtnNumbers();
        });
    if (btnColourAid)
        btnColourAid->AddListener([self] {
            if (!self) return;
            UiSound::Click();
            self->EventBtnColourAid();
        });
}

void ViewAidSettings::OnEnable() { ShowChoices(); }

void ViewAidSettings::EventBtnNumbers() {
    ViewAidPrefs::SetNumbersOn(!ViewAidPrefs::NumbersOn());
    ShowChoices();
}

void ViewAidSettings::EventBtnColourAid() {
    // Steps on from the stored choice, not from the text on the button; the order of the choices
    // is up to ViewAidPrefs::Next.
    ViewAidPrefs::SetColourAid(ViewAidPrefs::Next(ViewAidPrefs::GetColourAid()));
    ShowChoices();
}

// The two rows are refreshed independently: a missing button image or text skips its own row only.
void ViewAidSettings::ShowChoices() {
    if (engine::Image* image = btnNumbers ? btnNumbers->GetComponent<engine::Image>() : nullptr) {
        image->SetSprite(PopupArt::Switch(ViewAidPrefs::NumbersOn()));
        image->SetNativeSize();
    }
    if (engine::Text* text = txtColourAid.Get()) text->SetText(ViewAidPrefs::Label(ViewAidPrefs::GetColourAid()));
}

ViewAidSettings* ViewAidSettings::Build(engine::GameObject& card, float y, float rowSpacing) {
    auto* rows = card.AddComponent<ViewAidSettings>();
    RowLabel(card, "btnNumbersLabel", "Numbers", y);
    const engine::SpriteRef on = PopupArt::Switch(true);
    // The node takes the size of the on picture for now; ShowChoices sets the native size of
    // whichever picture it puts in.
    auto* image = UiKit::Node(&card.GetTransform(), kNumbersButton, {{1.0f, 0.5f}, {1.0f, 0.5f}, {-90.0f, y}, on->size})
                      ->AddComponent<engine::Image>();
    image->SetSprite(on);
    rows->btnNumbers = image->GetGameObject().AddComponent<engine::Button>();

    // For the settings panel y is -96 and the spacing 96, so this row lands at -192.
    const float below = y - rowSpacing;
    RowLabel(card, "btnColourAidLabel", "Colours", below);
    engine::Button* choice = GameUi::Button(
        card, kColourAidButton, {{1.0f, 0.5f}, {1.0f, 0.5f}, {-90.0f, below}, kChoiceSize}, "", GameUi::kBlue);
    rows->btnColourAid = choice;
    // The Off label only fills the button until ShowChoices writes the stored choice.
    rows->txtColourAid = GameUi::Label(choice->GetGameObject(), "Label", UiPlace::Fill(),
                                       ViewAidPrefs::Label(ColourAid::Off), 26, GameUi::kWhite, true);
    return rows;
}

} // namespace mt
