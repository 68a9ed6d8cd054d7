// The finished view's "Replay" and "Save animation" buttons, and the bar a save shows while it encodes.
#pragma once

namespace mt {

class GamePlayController;
class PopupUIGamePlay;
class TimelapseController;

class TimelapseLayout {
public:
    static constexpr int kSortingOrder = 1000; // over every screen and popup, under the toast

    // The buttons go into the HUD's win group; the controller and its bar get a root object of
    // their own, so a save outlives the screen it started on.
    static TimelapseController* Build(GamePlayController& gp, PopupUIGamePlay& hud);
};

} // namespace mt
