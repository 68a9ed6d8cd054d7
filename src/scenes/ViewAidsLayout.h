// The colouring screen's reading aids: the numbers on marbles and the colour-blind aid.
#pragma once

namespace mt {

class GamePlayController;
class PopupUIGamePlay;

class ViewAidsLayout {
public:
    // Both on one object under the play controller's, so they work while the screen is open.
    static void Build(GamePlayController& gp, PopupUIGamePlay& hud);
};

} // namespace mt
