// The game's own pieces on the engine's UI kit.
#include "screens/GameUi.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/PopupArt.h"

#include <algorithm>

namespace mt {

namespace {
using engine::UiKit;
using engine::UiPlace;
// Puts the game's palette and art onto the engine's plain interface nodes. Larger pieces are made
// from smaller ones: Button, CoinPill and Bar start from Panel, and their texts go through Label.
// Each call creates new objects under the given parent and returns the component the caller works
// with next, while the coin, track or row around it stays reachable through the scene tree.
// Nothing is cached here, so calling twice makes two pieces.
constexpr int kButtonFont = 34;
constexpr float kCloseSize = 72.0f;
constexpr float kCrossSize = 40.0f;
constexpr float kIconShare = 0.56f; // of the button's smaller side
constexpr int kCoinFont = 30;
} // namespace

engine::Image* GameUi::Backdrop(engine::GameObject& parent) {
    return UiKit::Rect(parent, "Backdrop", UiPlace::Fill(), kDim);
}

engine::Image* GameUi::Panel(engine::GameObject& parent, const std::string& name, const UiPlace& place,
                             glm::vec4 color) {
    engine::Image* image = UiKit::Rect(parent, name, place, color);
    image->SetSprite(PopupArt::Rounded());
    // Slicing keeps the rounded corners in shape at any panel size, where a plain stretch would
    // distort them.
    image->SetType(engine::Image::Type::Sliced);
    return image;
}

engine::Text* GameUi::Label(engine::GameObject& parent, const std::string& name, const UiPlace& place,
                            const std::string& text, int fontSize, glm::vec4 color, bool bold) {
    return UiKit::Label(parent, name, place, text, fontSize, color, bold);
}

engine::Button* GameUi::Button(engine::GameObject& parent, const std::string& name, const UiPlace& place,
                               const std::string& label, glm::vec4 color) {
    engine::Image* face = Panel(parent, name, place, color);
    // White on the light grey face reads as a disabled button: the grey ones get dark ink.
    const glm::vec4 ink = color == kGrey ? kInk : kWhite;
    // An empty label adds no text object, which leaves a bare face for the caller to decorate.
    if (!label.empty()) Label(face->GetGameObject(), "Label", UiPlace::Fill(), label, kButtonFont, ink, true);
    return face->GetGameObject().AddComponent<engine::Button>();
}

engine::Button* GameUi::CloseButton(engine::GameObject& parent, const std::string& name, glm::vec2 position) {
    engine::Image* face =
        UiKit::Rect(parent, name, {{1.0f, 1.0f}, {1.0f, 1.0f}, position, glm::vec2(kCloseSize)}, kPink);
    face->SetSprite(PopupArt::Disc());
    UiKit::Icon(face->GetGameObject(), "Cross", UiPlace::At({0.0f, 0.0f}, glm::vec2(kCrossSize)), PopupArt::Cross());
    return face->GetGameObject().AddComponent<engine::Button>();
}

engine::Text* GameUi::CoinAmount(engine::GameObject& parent, const std::string& name, const UiPlace& place,
                                 const std::string& amount, int fontSize) {
    engine::GameObject* row = UiKit::Node(&parent.GetTransform(), name + "Row", place);
    // The coin is a little taller than the text: font size 30 gives a coin of 39.
    const float coin = static_cast<float>(fontSize) * 1.3f;
    UiKit::Icon(*row, "Coin", {{0.0f, 0.5f}, {0.0f, 0.5f}, {coin * 0.5f, 0.0f}, glm::vec2(coin)}, PopupArt::Coin());
    // The label stretches over the row minus the coin and is shifted by half of it: in a row 200
    // wide with a coin of 39, it spans 39 to 200.
    return Label(*row, name, {{0.0f, 0.0f}, {1.0f, 1.0f}, {coin * 0.5f, 0.0f}, {-coin, 0.0f}}, amount, fontSize, kInk,
                 true);
}

engine::Button* GameUi::IconButton(engine::GameObject& parent, const std::string& name, const UiPlace& place,
                                   UiArt::Icon icon, glm::vec4 iconColor, glm::vec4 face) {
    engine::Image* image = UiKit::Rect(parent, name, place, face);
    image->SetSprite(PopupArt::Disc());
    // Sized by the smaller side so the icon stays within the disc: a 100 by 80 button gets 80 *
    // 0.56 = 44.8.
    const float side = std::min(place.size.x, place.size.y) * kIconShare;
    UiKit::Icon(image->GetGameObject(), "Icon", UiPlace::At({0.0f, 0.0f}, glm::vec2(side)), UiArt::IconSprite(icon),
                iconColor);
    return image->GetGameObject().AddComponent<engine::Button>();
}

engine::Text* GameUi::CoinPill(engine::GameObject& parent, const std::string& name, const UiPlace& place) {
    engine::Image* pill = Panel(parent, name + "Pill", place, kCard);
    pill->SetRaycastTarget(false);
    // The height is read as pixels, so the place must have a fixed height; one stretched by its
    // anchors would give a wrong coin size.
    const float coin = place.size.y * 0.7f;
    UiKit::Icon(pill->GetGameObject(), "Coin",
                {{0.0f, 0.5f}, {0.0f, 0.5f}, {coin * 0.5f + 10.0f, 0.0f}, glm::vec2(coin)}, PopupArt::Coin());
    // The numbers leave a margin of 10 at both ends: on a 200 by 60 pill the coin spans 10 to 52
    // and the label 52 to 190.
    return Label(pill->GetGameObject(), name, {{0.0f, 0.0f}, {1.0f, 1.0f}, {coin * 0.5f, 0.0f}, {-coin - 20.0f, 0.0f}},
                 "0", kCoinFont, kInk, true);
}

engine::Image* GameUi::Bar(engine::GameObject& parent, const std::string& name, const UiPlace& place, glm::vec4 fill) {
    engine::Image* track = Panel(parent, name + "Track", place, kTrack);
    track->SetRaycastTarget(false);
    engine::Image* bar = UiKit::Rect(track->GetGameObject(), name, UiPlace::Fill(), fill);
    bar->SetSprite(UiArt::Pill(static_cast<int>(place.size.x), static_cast<int>(place.size.y)));
    bar->SetType(engine::Image::Type::Filled);
    bar->SetFillMethod(engine::Image::FillMethod::Horizontal);
    bar->SetFillOrigin(0);
    // The bar starts empty; the caller moves it by setting the fill amount, from 0 to 1, on the
    // returned image.
    bar->SetFillAmount(0.0f);
    bar->SetRaycastTarget(false);
    return bar;
}

} // namespace mt
