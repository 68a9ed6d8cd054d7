// The colour panel's layout: a framed picker with default, close and save buttons beneath it.
#include "screens/ColorController.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/Image.h"
#include "screens/GameUi.h"

#include <functional>

namespace mt {

using engine::UiKit;
using engine::UiPlace;

namespace {

using engine::GameObject;

// Assembles the panel as two siblings on one active layer: a frame holding the backdrop, the card
// and the title, and the picker's object holding the picker, the controller and the buttons. Both
// start hidden, and the controller keeps a handle to the frame so that it can switch the two
// together. The buttons are children of the picker's object and need no switching of their own.
constexpr int kSortingOrder = 20;
constexpr glm::vec2 kButtonSize{176.0f, 92.0f};

void AddButton(GameObject& parent, const std::string& name, float x, const std::string& label, glm::vec4 color,
               ColorController* controller, void (ColorController::*handler)()) {
    // The offset is from the picker's centre, not the panel's. The picker is 480 high, so its
    // lower edge is at -240, and a 92 high button centred at -305 has its top at -259, just below
    // it.
    engine::Button* button = GameUi::Button(parent, name, UiPlace::At({x, -305.0f}, kButtonSize), label, color);
    engine::Bind(button, controller, handler);
}

} // namespace

ColorController* ColorController::Build(engine::Transform* canvas) {
    GameObject* layer = UiKit::Layer(canvas, "ColorPanel", kSortingOrder, true);
    // The frame is made before the picker's object so that it lies behind it.
    GameObject* frame = UiKit::Node(&layer->GetTransform(), "ColorPanelFrame", UiPlace::Fill(), false);
    GameUi::Backdrop(*frame);
    GameObject& panel =
        GameUi::Panel(*frame, "Panel", UiPlace::At({0.0f, 0.0f}, {620.0f, 780.0f}), GameUi::kPanel)->GetGameObject();
    // Left of centre: the live preview swatch sits at the title's right end.
    GameUi::Label(panel, "Title", UiPlace::At({-40.0f, 322.0f}, {460.0f, 70.0f}), "Background colour", 46, GameUi::kInk,
                  true);

    GameObject* pickerObject =
        UiKit::Node(&layer->GetTransform(), "ColorController", UiPlace::At({0.0f, 30.0f}, {520.0f, 480.0f}), false);
    auto* picker = pickerObject->AddComponent<engine::ColorPicker>();
    // Sets the starting colour silently, so building the panel does not count as a pick.
    picker->SetCurrentColorWithoutNotify(kDefaultColor);
    auto* controller = pickerObject->AddComponent<ColorController>();
    controller->picker = picker;
    controller->frame = frame;
    // At 176 wide and 190 apart the buttons leave gaps of 14, and the row reaches 278 either side
    // of the middle, inside the panel's 310.
    AddButton(*pickerObject, "BtnColorDefault", -190.0f, "Default", GameUi::kGrey, controller,
              &ColorController::BtnDefault);
    AddButton(*pickerObject, "BtnColorClose", 0.0f, "Close", GameUi::kPink, controller, &ColorController::BtnClose);
    AddButton(*pickerObject, "BtnColorSave", 190.0f, "Save", GameUi::kGreen, controller, &ColorController::BtnSave);
    return controller;
}

} // namespace mt
