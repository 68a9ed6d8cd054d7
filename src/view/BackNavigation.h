// The back action of Escape and the controller's B: one step back from wherever the player is.
#pragma once

namespace mt {

// In this order: a replay of the finished model ends; the top popup closes (through its own closing button, so it ends
// as a press of it would: sound, analytics, what follows); else the open settings panel closes; else the colouring
// screen is left through its back button (or Home, once the model is finished), which honours the HUD's button lock;
// else nothing happens: the selection screen is the way out.
class BackNavigation {
public:
    // What happened, for tests and logs.
    enum class Step { EndedReplay, ClosedPopup, KeptPopup, ClosedSettings, LeftColouring, Nothing };

    static Step Back();
};

} // namespace mt
