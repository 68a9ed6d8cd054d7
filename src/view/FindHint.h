// The find hint of the colouring screen: turns and zooms the view to a free marble of the chosen number and makes it
// pulse.
#pragma once

#include "core/Marbles.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/UIRect.h"
#include "view/MarbleNeighbours.h"
#include "view/ViewpointSearch.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {
class Button;
class GameObject;
} // namespace engine

namespace mt {

class GamePlayController;
class PartTheModel;
class PopupUIGamePlay;

// Lives on the colouring screen, so it works only while a model is open. Each Find() goes to
// the next free marble of the chosen bucket's number in the chosen part: marbles the player
// cannot see from where the view stands come first (behind the model, inside it, or off the
// free part of the screen), those on the model's surface before those walled in, nearest the
// camera first, then the rest. A marble found once is
// skipped until every free marble of that number has had its turn. The view turns the model
// about its pivot and zooms the camera in 0.6 s, to a viewpoint from which the ray to the marble
// is clear (ViewpointSearch), and the marble pulses for 2 s.
//
// While few marbles of the chosen number are left in the part, they pulse by themselves every
// few seconds, so the last ones are found without asking.
class FindHint : public engine::Component {
public:
    static constexpr const char* kButtonName = "BtnFind";
    static constexpr float kAboveReset = 116.0f; // reference pixels from the reset button's middle

    // The hint on the play controller's object (so it lives while the screen does), its button
    // beside the reset-view button, and the HUD's top bar and bucket row as the free area's edges.
    static FindHint* Build(GamePlayController& gp, PopupUIGamePlay& hud);

    static constexpr float kTurnSeconds = 0.6f;
    static constexpr float kPulseSeconds = 2.0f;
    static constexpr int kFewLeft = 5;
    static constexpr float kAutoPulseSeconds = 4.0f;
    // Reference pixels kept clear on each side of the free area, for the buttons and the slider
    // that stand at the screen's edges.
    static constexpr float kSideMargin = 130.0f;
    static constexpr int kSearchedCandidates = 8; // marbles tried for a clear view per press

    engine::Handle<GamePlayController> gamePlayController;
    engine::Handle<engine::Button> BtnFind;
    // The free area lies below every one of these (the top bar and what hangs under it)...
    std::vector<engine::Handle<engine::GameObject>> topBar;
    // ...and above this one (the bucket row).
    engine::Handle<engine::GameObject> bucketRow;
    float marblePixels = 56.0f; // how big the found marble is drawn

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // The hint of the colouring screen while it is open, else nullptr: what a key or a
    // controller button is bound to.
    static FindHint* Current();

    // The find action (HUD button, key or controller): turns to the next marble and starts its
    // pulse. Returns that marble, or nullptr when there is nothing to find (no model, buttons
    // locked, a finished model, or no free marble of the chosen number).
    Marbles* Find();
    // Pulses every free marble of the chosen number when 1 to kFewLeft of them are left;
    // returns how many pulse.
    int PulseFewLeft();
    // The marble the last find went to, while it is free; nullptr otherwise.
    Marbles* Found() const;

    // The screen between the top bar and the bucket row, pixels from the bottom left.
    engine::UIRect FreeArea() const;
    // The part of it a found marble is brought into: clear of the side controls.
    engine::UIRect AimArea() const;

private:
    struct Candidate {
        MarblesHandle marble;
        ViewpointSearch::Target target;
        bool seen = false;
        bool exposed = false; // on the model's surface rather than walled in
        float distance = 0.0f;
    };

    PartTheModel* PlayablePart() const;
    std::vector<Marbles*> FreeMarbles(const PartTheModel& part) const;
    std::optional<ViewpointSearch::Stage> MakeStage() const;
    MarbleNeighbours Neighbours(float reach) const;
    ViewpointSearch::ClearRay ClearRayTo(const Marbles& marble) const;
    std::vector<Candidate> Rank(const std::vector<Marbles*>& free, const ViewpointSearch::Stage& stage) const;
    void TurnTo(const ViewpointSearch::Viewpoint& view);
    void KeepCycle(const PartTheModel& part, int number);
    Marbles* Mark(Marbles& marble);

    std::vector<int> visited_; // ids found in this round of the chosen number
    MarblesHandle found_;
    std::uint64_t cycleSerial_ = 0;
    int cyclePart_ = -1;
    int cycleNumber_ = -1;
    float sinceAutoPulse_ = 0.0f;
};

} // namespace mt
