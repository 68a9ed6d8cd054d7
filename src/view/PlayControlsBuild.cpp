// Building the controls: one object with the key and controller components, an overlay for the ring and cursor, the
// help.
#include "view/PlayControls.h"

#include "core/GamePlayController.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "screens/GameUi.h"
#include "screens/PopupArt.h"
#include "view/HelpOverlay.h"
#include "view/PadCursor.h"
#include "view/PointerPress.h"
#include "view/PopupFocus.h"
#include "view/PopupStack.h"
#include "view/PopupUIGamePlay.h"

namespace mt {

using engine::UiKit;
using engine::UiPlace;

namespace {

constexpr glm::vec4 kRingColor{1.0f, 0.55f, 0.10f, 1.0f};
constexpr glm::vec4 kCursorEdge{0.12f, 0.13f, 0.20f, 0.9f};
constexpr float kCursorSize = 34.0f;

// Only the look is settled here. The place and the 100 by 100 size are starting values, which
// PopupFocus::PlaceRing replaces whenever the ring is shown.
engine::Image* Ring(engine::GameObject& overlay) {
    engine::GameObject* object =
        UiKit::Node(&overlay.GetTransform(), "FocusRing", UiPlace::At({0, 0}, {100, 100}), false);
    auto* image = object->AddComponent<engine::Image>();
    image->SetSprite(PopupFocus::RingSprite());
    image->SetType(engine::Image::Type::Sliced);
    image->SetColor(kRingColor);
    // The ring lies over the very button it marks, so it must not take presses meant for that
    // button.
    image->SetRaycastTarget(false);
    return image;
}

engine::Image* CursorMark(engine::GameObject& overlay) {
    const UiPlace place{glm::vec2(0.0f), glm::vec2(0.0f), glm::vec2(0.0f), glm::vec2(kCursorSize)};
    engine::GameObject* object = UiKit::Node(&overlay.GetTransform(), "PadCursor", place, false);
    auto* edge = object->AddComponent<engine::Image>();
    edge->SetSprite(PopupArt::Disc());
    edge->SetColor(kCursorEdge);
    edge->SetRaycastTarget(false);
    // The dot is 34 * 0.55 = 18.7 across, which leaves about 7.7 of the dark edge showing all
    // round it.
    UiKit::Icon(*object, "Dot", UiPlace::At({0, 0}, glm::vec2(kCursorSize * 0.55f)), PopupArt::Disc(), kRingColor);
    return edge;
}

} // namespace

PlayControls* PlayControls::Build(GamePlayController& gamePlay, PopupUIGamePlay& hud) {
    engine::GameObject* overlay = UiKit::Layer(nullptr, "ControlsOverlay", kOverlayOrder, true);
    // The overlay's order of 1100 is far above PopupStack::kAboveScreens, so the tag is what keeps
    // PopupStack::Top from counting it as a popup, even if a button is ever put on it.
    overlay->SetTag(PopupStack::kNotAPopup);
    engine::GameObject* root = engine::GameObject::Create("Controls");
    auto* controls = root->AddComponent<PlayControls>();
    controls->gamePlay = &gamePlay;
    controls->hud = &hud;
    controls->help = HelpOverlay::Build(nullptr);
    root->AddComponent<PointerPress>();
    root->AddComponent<PadCursor>()->mark = CursorMark(*overlay);
    // The ring has to stay a direct child of the overlay: PlaceRing looks for the canvas, and so
    // for the scale, on the ring's parent.
    root->AddComponent<PopupFocus>()->ring = Ring(*overlay);
    return controls;
}

} // namespace mt
