// The settings panel's layout: a gear button and, below it, a card with the three switches.
#include "screens/SettingController.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/GameUi.h"
#include "screens/PopupArt.h"
#include "screens/ViewAidSettings.h"

namespace mt {

using engine::UiKit;
using engine::UiPlace;

namespace {

using engine::GameObject;

// Builds the settings panel as one tree: a root holding the gear button and a card, with three
// switch rows on the card and the reading aids' rows added by ViewAidSettings. AddSwitch makes a
// row and hands back its button for the controller to keep. The root stays inactive while the
// references are filled in; activating it as the last step lets the listeners and sprites be set
// up from complete handles.
constexpr glm::vec2 kGearSize{92.0f, 92.0f};
constexpr glm::vec2 kCardSize{340.0f, 522.0f};
// Five rows share the card, centred at 192, 96, 0, -96 and -192 from its middle. The half height
// is 522 / 2 = 261, which leaves 69 between an outer row's centre and the card's edge.
constexpr float kRowSpacing = 96.0f;

// The label hangs from the card's left edge and the switch from its right, both at height y from
// the middle. The sprite must not be null, because its size is read for the node.
engine::Handle<engine::Button> AddSwitch(GameObject& card, const std::string& name, const std::string& label, float y,
                                         const engine::SpriteRef& sprite) {
    engine::Text* text = GameUi::Label(card, name + "Label", {{0.0f, 0.5f}, {0.0f, 0.5f}, {110.0f, y}, {180.0f, 60.0f}},
                                       label, 32, GameUi::kInk, true);
    text->SetAlignment(engine::TextAnchor::MiddleLeft);
    auto* image = UiKit::Node(&card.GetTransform(), name, {{1.0f, 0.5f}, {1.0f, 0.5f}, {-90.0f, y}, sprite->size})
                      ->AddComponent<engine::Image>();
    image->SetSprite(sprite);
    return image->GetGameObject().AddComponent<engine::Button>();
}

} // namespace

SettingController* SettingController::Build(engine::Transform* parent) {
    // Built inactive so that the panel wakes with its references set.
    GameObject* root =
        UiKit::Node(parent, "SettingController", {{1.0f, 1.0f}, {1.0f, 1.0f}, {-70.0f, -70.0f}, kGearSize}, false);
    auto* settings = root->AddComponent<SettingController>();
    // One on picture and one off picture serve all three switches. They are assigned before the
    // AddSwitch calls, which take their sprite and size from these fields.
    settings->UIMussic = settings->UISound = settings->UIHaptic = PopupArt::Switch(true);
    settings->UILockMussic = settings->UILockSound = settings->UILockHaptic = PopupArt::Switch(false);

    auto* gear = UiKit::Node(&root->GetTransform(), "btnSetting", UiPlace::Fill())->AddComponent<engine::Image>();
    gear->SetSprite(PopupArt::Disc());
    gear->SetColor(GameUi::kBlue);
    UiKit::Icon(gear->GetGameObject(), "Gear", UiPlace::At({0.0f, 0.0f}, {56.0f, 56.0f}), PopupArt::Gear());
    settings->btnSetting = gear->GetGameObject().AddComponent<engine::Button>();

    engine::Image* card =
        GameUi::Panel(*root, "PanelSetting", {{1.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, -14.0f}, kCardSize}, GameUi::kPanel);
    GameObject& cardObject = card->GetGameObject();
    cardObject.GetComponent<engine::RectTransform>()->SetPivot({1.0f, 1.0f}); // opens out of the gear's corner
    auto* animator = cardObject.AddComponent<engine::Animator>();
    animator->parameter = kShowParameter;
    animator->closedScale = 0.6f;
    animator->duration = 0.2f;
    settings->animator = animator;
    settings->btnMussic = AddSwitch(cardObject, "btnMussic", "Music", 2.0f * kRowSpacing, settings->UIMussic);
    settings->btnSound = AddSwitch(cardObject, "btnSound", "Sound", kRowSpacing, settings->UISound);
    settings->btnHaptic = AddSwitch(cardObject, "btnHaptic", "Vibration", 0.0f, settings->UIHaptic);
    // Continues the column below the vibration row at -96; ViewAidSettings places its second row
    // one spacing lower, at -192. The root is still inactive here, so these rows also get their
    // handles before they wake.
    ViewAidSettings::Build(cardObject, -kRowSpacing, kRowSpacing);
    root->SetActive(true);
    return settings;
}

} // namespace mt
