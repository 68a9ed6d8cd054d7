// The colour panel's layout: a framed picker with default, close and save buttons beneath it.
#include "screens/ColorController.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/Image.h"
#include "screens/PopupUi.h"

#include <functional>

namespace mt {

namespace {

using engine::GameObject;

constexpr int kSortingOrder = 20;
constexpr glm::vec2 kButtonSize{176.0f, 92.0f};

void AddButton(GameObject& parent, const std::string& name, float x, const std::string& label, glm::vec4 color,
               engine::Handle<ColorController> controller, void (ColorController::*handler)()) {
    engine::Button* button = PopupUi::Button(parent, name, PopupPlace::At({x, -305.0f}, kButtonSize), label, color);
    button->AddListener([controller, handler] {
        if (ColorController* c = controller.Get()) (c->*handler)();
    });
}

} // namespace

ColorController* ColorController::Build(engine::Transform* canvas) {
    GameObject* layer = PopupUi::Layer(canvas, "ColorPanel", kSortingOrder, true);
    GameObject* frame = PopupUi::Node(&layer->GetTransform(), "ColorPanelFrame", PopupPlace::Fill(), false);
    PopupUi::Backdrop(*frame);
    GameObject& panel = PopupUi::Panel(*frame, "Panel", PopupPlace::At({0.0f, 0.0f}, {620.0f, 780.0f}), PopupUi::kPanel)
                            ->GetGameObject();
    // Left of centre: the live preview swatch sits at the title's right end.
    PopupUi::Label(panel, "Title", PopupPlace::At({-40.0f, 322.0f}, {460.0f, 70.0f}), "Background colour", 46,
                   PopupUi::kInk, true);

    GameObject* pickerObject = PopupUi::Node(&layer->GetTransform(), "ColorController",
                                             PopupPlace::At({0.0f, 30.0f}, {520.0f, 480.0f}), false);
    auto* picker = pickerObject->AddComponent<engine::ColorPicker>();
    picker->SetCurrentColorWithoutNotify(kDefaultColor);
    auto* controller = pickerObject->AddComponent<ColorController>();
    controller->picker = picker;
    controller->frame = frame;
    const engine::Handle<ColorController> handle(controller);
    AddButton(*pickerObject, "BtnColorDefault", -190.0f, "Default", PopupUi::kGrey, handle,
              &ColorController::BtnDefault);
    AddButton(*pickerObject, "BtnColorClose", 0.0f, "Close", PopupUi::kPink, handle, &ColorController::BtnClose);
    AddButton(*pickerObject, "BtnColorSave", 190.0f, "Save", PopupUi::kGreen, handle, &ColorController::BtnSave);
    return controller;
}

} // namespace mt
