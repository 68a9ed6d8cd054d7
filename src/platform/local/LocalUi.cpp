// Building the local services' screens from canvases, images, labels and buttons.
#include "platform/local/LocalUi.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace platform {

namespace {

// Builds UI elements in layers: Child makes a placed object, Panel and Label each add one visible
// component to it, and Button combines a Panel with a Label. Screen supplies the root that the
// others hang from. The builders return the new component, or the root object for Screen, so a
// caller can restyle it or use it as a parent.
engine::GameObject* Child(engine::GameObject& parent, const std::string& name, const UiPlace& place) {
    engine::GameObject* object = engine::GameObject::Create(name, &parent.GetTransform());
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchors(place.anchorMin, place.anchorMax);
    rect->SetAnchoredPosition(place.position);
    // With anchors at 0 and 1, a size of 0 gives exactly the parent's size; with both anchors on
    // one point, the size is the element's own, such as 260 by 90.
    rect->SetSizeDelta(place.size);
    return object;
}

} // namespace

engine::GameObject* LocalUi::Screen(const std::string& name, int sortingOrder) {
    engine::GameObject* root = engine::GameObject::Create(name);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::Canvas::RenderMode::Overlay;
    canvas->sortingOrder = sortingOrder;
    engine::GameObject::DontDestroyOnLoad(root);
    return root;
}

engine::Image* LocalUi::Panel(engine::GameObject& parent, const std::string& name, const UiPlace& place,
                              glm::vec4 color) {
    auto* image = Child(parent, name, place)->AddComponent<engine::Image>();
    image->SetColor(color);
    return image;
}

engine::Text* LocalUi::Label(engine::GameObject& parent, const std::string& name, const UiPlace& place,
                             const std::string& text, int fontSize) {
    auto* label = Child(parent, name, place)->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    // White suits the button face; a caller on a light card recolours the returned text.
    label->SetColor(glm::vec4(1.0f));
    // The label covers the whole button face, so as a raycast target it would take the pointer in
    // the button's place.
    label->SetRaycastTarget(false);
    return label;
}

engine::Button* LocalUi::Button(engine::GameObject& parent, const std::string& name, const UiPlace& place,
                                const std::string& label, std::function<void()> onClick) {
    engine::Image* face = Panel(parent, name, place, glm::vec4(0.25f, 0.45f, 0.85f, 1.0f));
    auto* button = face->GetGameObject().AddComponent<engine::Button>();
    button->AddListener(std::move(onClick));
    // The suffix keeps the label's name apart from the button's, so a search for the button's name
    // does not match its text.
    Label(face->GetGameObject(), name + "Label", UiPlace::Fill(), label, 28);
    return button;
}

} // namespace platform
