// The screen builders' extra building blocks on the UI toolkit.
#include "scenes/UiKit.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/PopupArt.h"

namespace mt {

namespace {
// Builds small interface pieces from nodes, images and labels and hands back the part a caller
// goes on to change: the canvas object, the button, the balance label or the fill image. The
// helpers keep no state, so a piece lives on only in the scene tree under its parent. Icon and
// coin sizes are worked out once from the given place, so resizing a piece later does not rescale
// them.
constexpr float kIconShare = 0.56f; // of the button's smaller side
constexpr int kCoinFont = 30;
} // namespace

engine::GameObject* UiKit::Canvas(engine::Transform* parent, const std::string& name, int sortingOrder, bool active,
                                  bool background) {
    engine::GameObject* layer = PopupUi::Node(parent, name, PopupPlace::Fill(), active);
    auto* canvas = layer->AddComponent<engine::Canvas>();
    canvas->renderMode = background ? engine::Canvas::RenderMode::Background : engine::Canvas::RenderMode::Overlay;
    canvas->sortingOrder = sortingOrder;
    return layer;
}

engine::Image* UiKit::Fill(engine::GameObject& parent, const std::string& name, engine::SpriteRef sprite,
                           glm::vec4 color) {
    auto* image = PopupUi::Node(&parent.GetTransform(), name, PopupPlace::Fill())->AddComponent<engine::Image>();
    image->SetSprite(std::move(sprite));
    image->SetColor(color);
    // With the raycast target off, a full-size picture does not block the buttons it overlaps.
    image->SetRaycastTarget(false);
    return image;
}

engine::Button* UiKit::IconButton(engine::GameObject& parent, const std::string& name, const PopupPlace& place,
                                  UiArt::Icon icon, glm::vec4 iconColor, glm::vec4 face) {
    auto* image = PopupUi::Node(&parent.GetTransform(), name, place)->AddComponent<engine::Image>();
    image->SetSprite(PopupArt::Disc());
    image->SetColor(face);
    // The smaller side keeps the icon inside the disc on an uneven place: 120 by 100 gives 100 *
    // 0.56 = 56.
    const float side = std::min(place.size.x, place.size.y) * kIconShare;
    PopupUi::Icon(image->GetGameObject(), "Icon", PopupPlace::At({0.0f, 0.0f}, glm::vec2(side)),
                  UiArt::IconSprite(icon), iconColor);
    return image->GetGameObject().AddComponent<engine::Button>();
}

engine::Text* UiKit::CoinPill(engine::GameObject& parent, const std::string& name, const PopupPlace& place) {
    // The plain name is kept for the label and the pill gets a suffix, so a search by name finds
    // the text to update.
    engine::Image* pill = PopupUi::Panel(parent, name + "Pill", place, kCard);
    pill->SetRaycastTarget(false);
    const float coin = place.size.y * 0.7f;
    PopupUi::Icon(pill->GetGameObject(), "Coin",
                  {{0.0f, 0.5f}, {0.0f, 0.5f}, {coin * 0.5f + 10.0f, 0.0f}, glm::vec2(coin)}, PopupArt::Coin());
    // The label fills what the coin leaves free. On a 200 by 60 pill the coin is 42 wide and spans
    // 10 to 52, and the label spans 52 to 190.
    engine::Text* label = PopupUi::Label(pill->GetGameObject(), name,
                                         {{0.0f, 0.0f}, {1.0f, 1.0f}, {coin * 0.5f, 0.0f}, {-coin - 20.0f, 0.0f}}, "0",
                                         kCoinFont, PopupUi::kInk, true);
    return label;
}

engine::Image* UiKit::Bar(engine::GameObject& parent, const std::string& name, const PopupPlace& place,
                          glm::vec4 fill) {
    engine::Image* track = PopupUi::Panel(parent, name + "Track", place, kTrack);
    track->SetRaycastTarget(false);
    auto* bar =
        PopupUi::Node(&track->GetGameObject().GetTransform(), name, PopupPlace::Fill())->AddComponent<engine::Image>();
    // The picture is made for this size in whole pixels, so the place needs a fixed size, not one
    // stretched by its anchors.
    bar->SetSprite(UiArt::Pill(static_cast<int>(place.size.x), static_cast<int>(place.size.y)));
    bar->SetType(engine::Image::Type::Filled);
    bar->SetFillMethod(engine::Image::FillMethod::Horizontal);
    bar->SetFillOrigin(0);
    bar->SetFillAmount(0.0f);
    bar->SetColor(fill);
    bar->SetRaycastTarget(false);
    return bar;
}

} // namespace mt
