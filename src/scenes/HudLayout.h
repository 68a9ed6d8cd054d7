// The HUD of the colouring screen as laid out on the portrait canvas.
#pragma once

namespace engine {
class Transform;
}

namespace mt {

class GamePlayController;
class InputController;
class PopupUIGamePlay;
class RotateWithMouse;

class HudLayout {
public:
    static constexpr int kSortingOrder = 10; // over the colouring screen's canvas, under the popups
    static constexpr float kWinFxSeconds = 4.0f;

    // The HUD (hidden until a model is set up) with its buttons, background, bucket row, zoom
    // slider, settings, win group, tips popup and pointer surface. Returns the pointer input
    // through `input`.
    static PopupUIGamePlay* Build(GamePlayController& gp, RotateWithMouse& rotate, InputController*& input);
};

} // namespace mt
