// Keyboard and controller focus in popups: a ring on one button, moved by arrows, Tab or the D-pad, pressed by Enter or
// A.
#pragma once

#include "engine/core/Handle.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

namespace engine {
class Button;
class GameObject;
class Image;
} // namespace engine

namespace mt {

// The focus belongs to the top popup (PopupStack): when another popup comes up it starts on
// that popup's first button in reading order. Tab / Shift+Tab go through the buttons in reading
// order, the arrows and the D-pad to the nearest button that way; Enter and the controller's A
// press the focused button as a click would. The ring shows once these keys are used and hides
// again at the next press of the mouse or a finger, which needs no ring to aim.
class PopupFocus : public engine::Component {
public:
    static constexpr float kRingMargin = 10.0f; // screen pixels round the button

    engine::Handle<engine::Image> ring; // on the controls' own overlay canvas

    // The focused button, or nullptr.
    engine::Button* Focused() const;
    bool RingShown() const;
    // Moves the focus: by reading order (step +1 / -1), or towards a direction on the screen.
    void Step(int step);
    void Move(glm::vec2 direction);

    void Update() override;

    // A rounded outline, sliced so it fits any button.
    static engine::SpriteRef RingSprite();

private:
    void Follow(engine::GameObject* popup);
    void PlaceRing();

    engine::Handle<engine::GameObject> popup_;
    engine::Handle<engine::Button> focused_;
    bool visible_ = false;
};

} // namespace mt
