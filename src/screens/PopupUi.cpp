// The popups' building blocks on the UI toolkit.
#include "screens/PopupUi.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/PopupArt.h"

namespace mt {

namespace {
// Builds the popups' elements in code, the richer builders made from the simpler ones. Each
// element starts in Node, which places it; a button is a Panel with an optional Label, and a coin
// amount is a row holding an Icon and a Label. Icons and labels let presses through, while
// backdrops, panels and button faces are left to catch them. No click handlers are attached here,
// so callers add them to the button they get back.
constexpr int kButtonFont = 34;
constexpr float kCloseSize = 72.0f;
constexpr float kCrossSize = 40.0f;
} // namespace

engine::GameObject* PopupUi::Node(engine::Transform* parent, const std::string& name, const PopupPlace& place,
                                  bool active) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchors(place.anchorMin, place.anchorMax);
    rect->SetAnchoredPosition(place.position);
    // The size is added to the span of the anchors. Fill spans the parent, so a zero size matches
    // it exactly; At has both anchors in one point, so the size is the element's own.
    rect->SetSizeDelta(place.size);
    object->SetActive(active);
    return object;
}

engine::GameObject* PopupUi::Layer(engine::Transform* parent, const std::string& name, int sortingOrder, bool active) {
    engine::GameObject* layer = Node(parent, name, PopupPlace::Fill(), active);
    auto* canvas = layer->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::Canvas::RenderMode::Overlay;
    canvas->sortingOrder = sortingOrder;
    return layer;
}

// Build it before the panel, since later siblings are drawn over earlier ones. The image has no
// sprite, only the dim tint.
engine::Image* PopupUi::Backdrop(engine::GameObject& parent) {
    auto* image = Node(&parent.GetTransform(), "Backdrop", PopupPlace::Fill())->AddComponent<engine::Image>();
    image->SetColor(kDim);
    return image;
}

engine::Image* PopupUi::Panel(engine::GameObject& parent, const std::string& name, const PopupPlace& place,
                              glm::vec4 color) {
    auto* image = Node(&parent.GetTransform(), name, place)->AddComponent<engine::Image>();
    image->SetSprite(PopupArt::Rounded());
    // Slicing keeps the rounded corners at one size on wide and tall panels alike, where plain
    // stretching would distort them.
    image->SetType(engine::Image::Type::Sliced);
    image->SetColor(color);
    return image;
}

engine::Image* PopupUi::Icon(engine::GameObject& parent, const std::string& name, const PopupPlace& place,
                             engine::SpriteRef sprite, glm::vec4 color) {
    auto* image = Node(&parent.GetTransform(), name, place)->AddComponent<engine::Image>();
    image->SetSprite(std::move(sprite));
    image->SetPreserveAspect(true);
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return image;
}

engine::Text* PopupUi::Label(engine::GameObject& parent, const std::string& name, const PopupPlace& place,
                             const std::string& text, int fontSize, glm::vec4 color, bool bold) {
    auto* label = Node(&parent.GetTransform(), name, place)->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetFontStyle(bold ? engine::FontStyle::Bold : engine::FontStyle::Normal);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    label->SetColor(color);
    // Text often lies on a button's face and would otherwise take the press.
    label->SetRaycastTarget(false);
    return label;
}

// The grey test compares all four components exactly, so a colour merely close to kGrey still gets
// white text.
engine::Button* PopupUi::Button(engine::GameObject& parent, const std::string& name, const PopupPlace& place,
                                const std::string& label, glm::vec4 color) {
    engine::Image* face = Panel(parent, name, place, color);
    // White on the light grey face reads as a disabled button: the grey ones get dark ink.
    const glm::vec4 ink = color == kGrey ? kInk : kWhite;
    // Callers that compose their own face pass an empty label, and no text object is made.
    if (!label.empty()) Label(face->GetGameObject(), "Label", PopupPlace::Fill(), label, kButtonFont, ink, true);
    return face->GetGameObject().AddComponent<engine::Button>();
}

engine::Button* PopupUi::CloseButton(engine::GameObject& parent, const std::string& name, glm::vec2 position) {
    // Both anchors sit on the parent's top right corner and the position counts from there: with
    // {-36, -36} the 72-wide disc touches both edges from inside.
    auto* face = Node(&parent.GetTransform(), name, {{1.0f, 1.0f}, {1.0f, 1.0f}, position, glm::vec2(kCloseSize)})
                     ->AddComponent<engine::Image>();
    face->SetSprite(PopupArt::Disc());
    face->SetColor(kPink);
    Icon(face->GetGameObject(), "Cross", PopupPlace::At({0.0f, 0.0f}, glm::vec2(kCrossSize)), PopupArt::Cross());
    return face->GetGameObject().AddComponent<engine::Button>();
}

engine::Text* PopupUi::CoinAmount(engine::GameObject& parent, const std::string& name, const PopupPlace& place,
                                  const std::string& amount, int fontSize) {
    engine::GameObject* row = Node(&parent.GetTransform(), name + "Row", place);
    // The coin grows with the text: a font size of 68 gives a coin 88.4 across.
    const float coin = static_cast<float>(fontSize) * 1.3f;
    Icon(*row, "Coin", {{0.0f, 0.5f}, {0.0f, 0.5f}, {coin * 0.5f, 0.0f}, glm::vec2(coin)}, PopupArt::Coin());
    // The label fills what the coin leaves: in a 300-wide row with an 88.4 coin it is 211.6 wide
    // and shifted right by 44.2. It carries the plain name and is what the caller gets, so
    // changing the amount never touches the coin.
    return Label(*row, name, {{0.0f, 0.0f}, {1.0f, 1.0f}, {coin * 0.5f, 0.0f}, {-coin, 0.0f}}, amount, fontSize, kInk,
                 true);
}

} // namespace mt
