// The help card's text and layout, and opening and closing it.
#include "view/HelpOverlay.h"

#include "core/UiSound.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/GameUi.h"

#include <string>

namespace mt {

using engine::UiKit;
using engine::UiPlace;

namespace {

// Builds the help card from a fixed table of input lines and switches it on and off. Build lays
// the card out once, walking the table from top to bottom with a running y, and puts the component
// on the root object. That object's active flag is the whole open or closed state: Shown reads it
// and Toggle flips it, for the help keys and the card's close button alike.
constexpr float kCardWidth = 680.0f;
constexpr float kCardHeight = 1100.0f;
constexpr float kCardRaise = 40.0f; // clear of a banner along the bottom
constexpr float kLineHeight = 31.0f;
constexpr float kSectionGap = 70.0f;
constexpr float kInputsWidth = 260.0f;
constexpr float kActionWidth = 380.0f;
constexpr int kLineFont = 22;
constexpr int kSectionFont = 30;

engine::Text* Column(engine::GameObject& card, const std::string& name, float x, float y, float width,
                     std::string_view text, engine::TextAnchor alignment, glm::vec4 color, bool bold) {
    // Places the label from the card's top centre: x counts from the centre line and y is negative
    // below the top edge.
    const UiPlace place{{0.5f, 1.0f}, {0.5f, 1.0f}, {x, y}, {width, kLineHeight}};
    engine::Text* label = GameUi::Label(card, name, place, std::string(text), kLineFont, color, bold);
    label->SetAlignment(alignment);
    return label;
}

} // namespace

const std::vector<HelpOverlay::Section>& HelpOverlay::Sections() {
    // Built on the first call and kept for good. The lines hold string views, so their text must
    // live as long as the table; literals do.
    static const std::vector<Section> sections = {
        {"Keyboard",
         {{"1 - 9, 0", "choose bucket 1 to 10"},
          {"Tab / Shift+Tab", "next / previous colour with marbles"},
          {"Arrows or W A S D", "turn the model"},
          {"+ / -, Page Up / Down", "zoom in / out"},
          {"Space", "colour at the pointer (hold: chain)"},
          {"R", "reset the view"},
          {"H", "find a marble of the colour"},
          {"Esc", "back: the popup, then the model"},
          {"Arrows, Tab (popups)", "move the ring"},
          {"Enter", "press the ringed button"},
          {"F1 or ?", "this help"}}},
        {"Controller",
         {{"Left stick", "turn the model"},
          {"Right stick", "move the cursor"},
          {"Triggers", "zoom out / in"},
          {"A", "colour at the cursor (hold: chain)"},
          {"Shoulders", "previous / next colour"},
          {"B", "back"},
          {"Y", "find a marble of the colour"},
          {"D-pad, A (popups)", "move the ring, press it"}}},
        {"Mouse and touch",
         {{"Click or tap", "colour one marble"},
          {"Hold 1 s, or sweep", "colour marble after marble"},
          {"Drag", "turn the model"},
          {"Wheel or pinch", "zoom"}}},
    };
    return sections;
}

HelpOverlay* HelpOverlay::Build(engine::Transform* parent) {
    engine::GameObject* root = UiKit::Layer(parent, "HelpOverlay", kSortingOrder, false);
    GameUi::Backdrop(*root);
    engine::GameObject& card =
        GameUi::Panel(*root, "Card", UiPlace::At({0.0f, kCardRaise}, {kCardWidth, kCardHeight}), GameUi::kPanel)
            ->GetGameObject();
    GameUi::Label(card, "Title", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -60.0f}, {560.0f, 70.0f}}, "Controls", 46,
                  GameUi::kInk, true);
    // Each section takes 42 + 37.2 units for its heading and 31 for each line, so 3 sections with
    // 23 lines bring y from -110 to about -1060 on a card 1100 high. That leaves room for one more
    // line.
    float y = -110.0f;
    // Counts lines across all sections, which keeps the names unique: the headings become
    // Section0, Section11 and Section19.
    int n = 0;
    // The inputs column runs from -310 to -50 and the action column from -40 to 340, the card's
    // right edge, so widening either column needs a wider card.
    const float left = -kCardWidth * 0.5f + 30.0f;
    for (const Section& section : Sections()) {
        y -= kSectionGap * 0.6f;
        Column(card, "Section" + std::to_string(n), 0.0f, y, kCardWidth - 60.0f, section.title,
               engine::TextAnchor::MiddleLeft, GameUi::kBlue, true)
            ->SetFontSize(kSectionFont);
        y -= kLineHeight * 1.2f;
        for (const Line& line : section.lines) {
            const std::string id = std::to_string(n++);
            Column(card, "Inputs" + id, left + kInputsWidth * 0.5f, y, kInputsWidth, line.inputs,
                   engine::TextAnchor::MiddleLeft, GameUi::kInk, true);
            Column(card, "Action" + id, left + kInputsWidth + 10.0f + kActionWidth * 0.5f, y, kActionWidth, line.action,
                   engine::TextAnchor::MiddleLeft, GameUi::kSoftInk, false);
            y -= kLineHeight;
        }
    }
    auto* help = root->AddComponent<HelpOverlay>();
    engine::Button* close = GameUi::CloseButton(card, kCloseButton, {-36.0f, -36.0f});
    // The listener holds a handle and tests it, so a click after the component is gone does
    // nothing. Testing Shown makes this button close only, though Toggle works both ways.
    const engine::Handle<HelpOverlay> self(help);
    close->AddListener([self] {
        if (self && self->Shown()) self->Toggle();
    });
    return help;
}

void HelpOverlay::Toggle() {
    UiSound::Click();
    GetGameObject().SetActive(!Shown());
}

bool HelpOverlay::Shown() const { return GetGameObject().ActiveSelf(); }

} // namespace mt
