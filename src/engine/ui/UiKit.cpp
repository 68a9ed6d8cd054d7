// The object-tree builders on the UI toolkit's components.
#include "engine/ui/UiKit.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

// Builds UI objects in code: each builder makes a named node with a rect transform, places it,
// then adds and sets up one component. Node is the common base, and Layer adds a canvas to it. The
// image and label builders return the new component rather than its object, so callers can go on
// adjusting it.
GameObject* UiKit::Node(Transform* parent, const std::string& name, const UiPlace& place, bool active) {
    GameObject* object = GameObject::Create(name, parent);
    Place(*object->AddComponent<RectTransform>(), place);
    object->SetActive(active);
    return object;
}

// Has no active flag, unlike Node; the object comes from CreateTemplate rather than Create.
GameObject* UiKit::TemplateNode(Transform* parent, const std::string& name, const UiPlace& place) {
    GameObject* object = GameObject::CreateTemplate(name, parent);
    Place(*object->AddComponent<RectTransform>(), place);
    return object;
}

// Overwrites anchors, position and size together, so a rect placed again keeps none of those from
// its earlier place.
void UiKit::Place(RectTransform& rect, const UiPlace& place) {
    rect.SetAnchors(place.anchorMin, place.anchorMax);
    rect.SetAnchoredPosition(place.position);
    rect.SetSizeDelta(place.size);
}

Canvas* UiKit::AddCanvas(GameObject& object, int sortingOrder, bool background) {
    auto* canvas = object.AddComponent<Canvas>();
    canvas->renderMode = background ? Canvas::RenderMode::Background : Canvas::RenderMode::Overlay;
    canvas->sortingOrder = sortingOrder;
    return canvas;
}

GameObject* UiKit::Layer(Transform* parent, const std::string& name, int sortingOrder, bool active, bool background) {
    // The active state is set before the canvas is added, so an inactive layer is already inactive
    // when it gets its canvas.
    GameObject* layer = Node(parent, name, UiPlace::Fill(), active);
    AddCanvas(*layer, sortingOrder, background);
    return layer;
}

// Leaves the raycast flag as the image has it, where Icon, Fill and Label switch it off.
Image* UiKit::Rect(GameObject& parent, const std::string& name, const UiPlace& place, glm::vec4 color) {
    auto* image = Node(&parent.GetTransform(), name, place)->AddComponent<Image>();
    image->SetColor(color);
    return image;
}

Image* UiKit::Icon(GameObject& parent, const std::string& name, const UiPlace& place, SpriteRef sprite,
                   glm::vec4 color) {
    auto* image = Node(&parent.GetTransform(), name, place)->AddComponent<Image>();
    image->SetSprite(std::move(sprite));
    // Keeps the sprite's proportions when the place has a different shape; Fill leaves this
    // setting alone.
    image->SetPreserveAspect(true);
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return image;
}

Image* UiKit::Fill(GameObject& parent, const std::string& name, SpriteRef sprite, glm::vec4 color) {
    auto* image = Node(&parent.GetTransform(), name, UiPlace::Fill())->AddComponent<Image>();
    image->SetSprite(std::move(sprite));
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return image;
}

Text* UiKit::Label(GameObject& parent, const std::string& name, const UiPlace& place, const std::string& text,
                   int fontSize, glm::vec4 color, bool bold) {
    auto* label = Node(&parent.GetTransform(), name, place)->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetFontStyle(bold ? FontStyle::Bold : FontStyle::Normal);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetColor(color);
    // Without this, a label on top of a button could be the graphic that is hit.
    label->SetRaycastTarget(false);
    return label;
}

} // namespace engine
