// The timeline of a colouring replay: which marbles are coloured, where each part stands and how far the view has
// turned.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace mt {

class ModelController;
struct DataModel;

// One part of a replay: its position in the model's part list and the ids of its marbles in the
// order they were coloured.
struct TimelapsePart {
    int index = 0;
    std::vector<int> ids;
};

// Parts come one after another, lowest first, as in play: each slides in from its raised place,
// then its marbles take their colours one after another at a steady pace, and the finished
// picture stays a moment at the end. However many marbles a model has, the whole replay lasts
// the seconds asked; the view turns once around the model over the same time.
class TimelapsePlan {
public:
    static constexpr double kSeconds = 8.0;
    static constexpr double kSlideSeconds = 0.6; // a part's slide in play
    static constexpr double kSlideShare = 0.25;  // slides take at most this share of a replay
    static constexpr double kHoldShare = 0.08;   // the finished picture stays this share at the end

    // The parts the record has reached, in colouring order, each with its coloured ids in their
    // saved order; ids outside a part or repeated are left out (logged). Parts never reached are
    // not in the replay.
    static std::vector<TimelapsePart> PartsOf(const ModelController& model, const DataModel& record);

    TimelapsePlan() = default;
    TimelapsePlan(std::vector<TimelapsePart> parts, double seconds);

    double Seconds() const { return seconds_; }
    const std::vector<TimelapsePart>& Parts() const { return parts_; }
    // Marbles coloured over the whole replay.
    int MarbleCount() const { return total_; }
    // How many marbles are coloured at time t: the first that many steps.
    int ColouredAt(double t) const;
    // The part (position in Parts()) and marble id of step n, 0 <= n < MarbleCount().
    std::pair<std::size_t, int> Step(int n) const;
    // Where a part stands at time t: below 0 not shown yet, 0 to 1 on its way from its raised
    // place to its rest, 1 at rest.
    float SlideAt(std::size_t part, double t) const;
    // The share of the turn made by time t, 0 to 1.
    double TurnAt(double t) const;
    // The time of frame k of n frames: the first shows the start, the last the finished picture.
    double FrameTime(int frame, int frames) const;

private:
    struct Window {
        double slideStart = 0.0;
        double colourStart = 0.0;
        int before = 0; // marbles coloured in the parts before
    };

    std::vector<TimelapsePart> parts_;
    std::vector<Window> windows_;
    double seconds_ = 0.0;
    double slide_ = 0.0;     // seconds of one part's slide
    double perMarble_ = 0.0; // seconds between two marbles
    int total_ = 0;
};

} // namespace mt
