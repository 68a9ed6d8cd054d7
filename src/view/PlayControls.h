// The keyboard and controller on the game scene: back, help, and the colouring screen's actions.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

#include <functional>
#include <vector>

namespace mt {

class GamePlayController;
class HelpOverlay;
class PopupUIGamePlay;

// Everywhere: Escape and the controller's B go back (BackNavigation); F1 and ? open and close
// the help. On the colouring screen, while no popup is open and the pointer surface is shown
// (the same moments a finger could play):
// - 1 to 9 and 0 choose buckets 1 to 10; Tab / Shift+Tab and the shoulders choose the next /
//   previous bucket that still has marbles;
// - arrows or W A S D, and the left stick, turn the model as a drag would;
// - + / - or Page Up / Page Down step the zoom (held, it runs on), the triggers zoom smoothly;
// - R resets the view as its button does; H and the controller's Y ask for the find hint.
class PlayControls : public engine::Component {
public:
    static constexpr int kOverlayOrder = 1100; // the focus ring and the cursor draw over everything, ads included

    static PlayControls* Build(GamePlayController& gamePlay, PopupUIGamePlay& hud);

    static constexpr float kTurnDegreesPerSecond = 120.0f;      // a held arrow
    static constexpr float kStickTurnDegreesPerSecond = 180.0f; // the left stick at full tilt
    static constexpr float kZoomStepDegrees = 4.0f;             // one press of + or -
    static constexpr float kZoomDegreesPerSecond = 30.0f;       // held keys, and a full trigger
    static constexpr float kZoomRepeatAfterSeconds = 0.3f;

    engine::Handle<GamePlayController> gamePlay;
    engine::Handle<PopupUIGamePlay> hud;
    engine::Handle<HelpOverlay> help;

    // The colouring screen's actions, as the keys and buttons use them. Each returns whether it
    // acted (false when the screen is not up or, for buckets, there is no such bucket).
    bool ChooseBucket(int position); // 1-based place in the bucket row
    bool CycleBucket(int step);      // +1 the next bucket with marbles left, -1 the previous one
    // Degrees to the right and up, as dragging the model that way.
    bool Turn(glm::vec2 degrees);
    // Degrees of field of view: positive zooms in. The slider follows.
    bool Zoom(float degrees);
    bool ResetView();

    // The find hint binds itself here; H and Y raise it. Until something is bound a request does
    // nothing visible. Returns whether anything listened.
    void OnFindRequested(std::function<void()> listener) { findListeners_.push_back(std::move(listener)); }
    bool FindRequested();

    // The colouring screen takes the keys now: up, with no popup over it, its input not hidden.
    bool Playing() const;

    void Update() override;

private:
    void ReadBuckets();
    void ReadView(float dt);
    void ReadZoom(float dt);

    std::vector<std::function<void()>> findListeners_;
    float zoomHeld_ = 0.0f; // seconds a zoom key has been held
};

} // namespace mt
