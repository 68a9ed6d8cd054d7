// The find button of the colouring screen, stacked over the reset-view button, and the hint behind it.
#pragma once

namespace mt {

class FindHint;
class GamePlayController;
class PopupUIGamePlay;

class FindHintLayout {
public:
    static constexpr const char* kButtonName = "BtnFind";
    static constexpr float kAboveReset = 116.0f; // reference pixels from the reset button's middle

    // The hint on the play controller's object (so it lives while the screen does), its button
    // beside the reset-view button, and the HUD's top bar and bucket row as the free area's edges.
    static FindHint* Build(GamePlayController& gp, PopupUIGamePlay& hud);
};

} // namespace mt
