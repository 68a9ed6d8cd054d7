// The game scene's keyboard and controller objects: the controls, their overlay, the help.
#pragma once

namespace mt {

class GamePlayController;
class PlayControls;
class PopupUIGamePlay;

class ControlsLayout {
public:
    static constexpr int kOverlayOrder = 1100; // the focus ring and the cursor draw over everything, ads included

    static PlayControls* Build(GamePlayController& gamePlay, PopupUIGamePlay& hud);
};

} // namespace mt
