// --autoplay: opens one model through its tile and colours it by taps, one marble at a time, reporting as JSON lines.
#pragma once

#include "core/TypeModel.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>
#include <iosfwd>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mt {

// Lives on a persistent object made before the first frame, so it rides through the start-up
// scene into the game scene. It presses the model's tile (the real tap handler), then taps off
// the model whenever no flight is in the air: each such tap is a click that colours the first
// free marble of the chosen bucket. The tap goes where nothing of the UI and no marble is, so it
// reaches the model's pointer surface whatever the layout and the model. One line per part that becomes complete:
//   {"index": 0, "slot": "Part_1", "marbles": 6}
// and, once the finish is recorded (or the run ends first), the summary:
//   {"model": "Heart", "done": true, "parts": 3, "marbles": 13, "coloured": 13, "taps": 13, "game_seconds": 9.1, "ads":
//   1}
// after which it asks the world to quit. While a full-screen advertisement is on screen it waits
// (something else closes those as a player would, and "ads" says how many it closed).
class AutoplayDriver : public engine::Component {
public:
    // Where a tap may land, tried in order: window pixels (origin top left) down the screen's edges.
    static constexpr float kEdge = 40.0f;

    AutoplayDriver(TypeModel model, std::ostream& out, std::function<int()> adsClosed)
        : model_(model), out_(&out), adsClosed_(std::move(adsClosed)) {}

    // Makes the driver for the named model; nullptr (and nothing made) for an unknown name.
    // Call after the scenes are registered and before the first frame. adsClosed counts the
    // full-screen advertisements closed so far (none when not given).
    static AutoplayDriver* Start(const std::string& modelName, std::ostream& out, std::function<int()> adsClosed = {});

    void Awake() override;
    void Update() override;
    void OnApplicationQuit() override { PrintSummary(); }
    void OnDestroy() override { input_.reset(); }

    bool SummaryPrinted() const { return summaryPrinted_; }
    int Taps() const { return taps_; }

private:
    bool OpenModel();
    void Colour();
    // The first candidate point that reaches the pointer surface without touching a marble.
    std::optional<glm::vec2> ClearTap() const;
    void ReportParts();
    void PrintSummary();

    TypeModel model_;
    std::ostream* out_;
    std::function<int()> adsClosed_;
    std::unique_ptr<engine::ScriptedInput> input_;
    bool opened_ = false;
    bool summaryPrinted_ = false;
    int taps_ = 0;
    mutable bool warned_ = false;
    std::vector<char> reported_;
};

} // namespace mt
