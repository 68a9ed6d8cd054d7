// Timed input playback: schedules actions and turns them into feed events frame by frame.
#include "engine/input/ScriptedInput.h"

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

namespace engine {

namespace {

// Frame times are sums of float steps: a time counts as reached within a microsecond, so six
// steps of 1/60 s reach 0.1 s.
constexpr double kTimeSlack = 1e-6;

// The point a fraction t of the way along the path, measured by length.
glm::vec2 PointAlong(const std::vector<glm::vec2>& path, double t) {
    // Takes two passes: the first adds up the whole length, the second walks the segments and uses
    // up the share t of it. For (200, 900) to (520, 900) and t = 0.25 the length is 320, left is
    // 80, and the point is (280, 900). The path must hold at least one point.
    float length = 0.0f;
    for (std::size_t i = 1; i < path.size(); ++i)
        length += glm::distance(path[i - 1], path[i]);
    float left = static_cast<float>(t) * length;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const float segment = glm::distance(path[i - 1], path[i]);
        // A repeated point gives a segment of length zero; skipping it avoids dividing by zero.
        if (left <= segment && segment > 0.0f) return path[i - 1] + (path[i] - path[i - 1]) * (left / segment);
        left -= segment;
    }
    // Reached by a path of one point or of no length, and when float rounding leaves a little over
    // after the last segment.
    return path.back();
}

std::string Where(const ScriptAction& action) {
    return action.line > 0 ? fmt::format("script line {}", action.line) : std::string("script");
}

} // namespace

// The source_ initialiser goes through world_, so world_ has to stay declared before source_ in
// the class.
ScriptedInput::ScriptedInput(World& world) : world_(world), source_(world_.GetSystem<InputSystem>().AddSource(*this)) {}

bool ScriptedInput::Load(const std::filesystem::path& file, bool strict) {
    const std::string problem = ReadableScript(file);
    std::ifstream in(file, std::ios::binary);
    if (!problem.empty() || !in) {
        const std::string why = problem.empty() ? std::string("cannot be read") : problem;
        Log::Error("input script {} {}", file.string(), why);
        problems_ = {{0, why}};
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return LoadText(text.str(), strict, file.string());
}

std::string ScriptedInput::ReadableScript(const std::filesystem::path& file) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec) return "cannot be read: " + ec.message();
    // The type is checked before the size, because the size of something like a folder is not well
    // defined.
    if (!std::filesystem::is_regular_file(status)) return "is not a regular file";
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return "cannot be read: " + ec.message();
    // A file of exactly kMaxScriptBytes still passes.
    if (size > kMaxScriptBytes) return "is larger than the limit of " + std::to_string(kMaxScriptBytes) + " bytes";
    return {};
}

bool ScriptedInput::LoadText(std::string_view text, bool strict, std::string_view source) {
    ScriptParser::Result parsed = ScriptParser::Parse(text);
    // Stored before the strict check, so Problems() also explains a load that was refused.
    problems_ = std::move(parsed.problems);
    for (const ScriptProblem& p : problems_)
        Log::Error("{}:{}: {}", source, p.line, p.message);
    // Returning ahead of ScheduleAll keeps a refused script out of pending_ entirely; actions
    // scheduled earlier stay. Without strict the result is true even when lines were left out.
    if (strict && !problems_.empty()) {
        Log::Error("{}: not played, it has malformed lines", source);
        return false;
    }
    ScheduleAll(std::move(parsed.actions));
    return true;
}

void ScriptedInput::Tap(glm::vec2 windowPos, double at) {
    Schedule({.kind = ScriptAction::Kind::Tap, .at = at, .points = {windowPos}});
}

void ScriptedInput::Hold(glm::vec2 windowPos, double at, double seconds) {
    Schedule({.kind = ScriptAction::Kind::Hold, .at = at, .duration = seconds, .points = {windowPos}});
}

void ScriptedInput::Sweep(std::vector<glm::vec2> path, double at, double seconds) {
    Schedule({.kind = ScriptAction::Kind::Stroke, .at = at, .duration = seconds, .points = std::move(path)});
}

void ScriptedInput::Pinch(glm::vec2 centre, float fromDistance, float toDistance, double at, double seconds) {
    Schedule({.kind = ScriptAction::Kind::Pinch,
              .at = at,
              .duration = seconds,
              .points = {centre},
              .from = fromDistance,
              .to = toDistance});
}

void ScriptedInput::PressKey(Key key, double at) { Schedule({.kind = ScriptAction::Kind::Key, .at = at, .key = key}); }

// The name is only looked up when the action plays, so the button need not exist yet when this is
// called.
void ScriptedInput::PressButton(std::string objectName, double at) {
    Schedule({.kind = ScriptAction::Kind::Button, .at = at, .text = std::move(objectName)});
}

void ScriptedInput::Screenshot(std::string file, double at) {
    Schedule({.kind = ScriptAction::Kind::Screenshot, .at = at, .text = std::move(file)});
}

void ScriptedInput::Quit(double at) { Schedule({.kind = ScriptAction::Kind::Quit, .at = at}); }

// The gesture players call points.front() unchecked, which is undefined on an empty vector.
// Schedule and ScheduleAll both filter through here, and any new way into pending_ must do so too.
bool ScriptedInput::Playable(const ScriptAction& action) {
    const bool gesture = action.kind == ScriptAction::Kind::Tap || action.kind == ScriptAction::Kind::Hold ||
                         action.kind == ScriptAction::Kind::Stroke || action.kind == ScriptAction::Kind::Pinch;
    if (gesture && action.points.empty()) {
        Log::Error("{}: a gesture without a point is dropped", Where(action));
        return false;
    }
    return true;
}

void ScriptedInput::Schedule(ScriptAction action) {
    if (!Playable(action)) return;
    // upper_bound finds the place after all equal times: with 1, 2, 2, 3 pending, a new action at
    // 2 goes just before the 3.
    const auto at = std::upper_bound(pending_.begin(), pending_.end(), action.at,
                                     [](double t, const ScriptAction& a) { return t < a.at; });
    pending_.insert(at, std::move(action));
}

void ScriptedInput::ScheduleAll(std::vector<ScriptAction> actions) {
    // One sort and one merge: inserting a long script action by action would cost the square of
    // its length. Both steps are stable, so equal times keep the order they were scheduled in.
    std::erase_if(actions, [](const ScriptAction& a) { return !Playable(a); });
    const auto earlier = [](const ScriptAction& a, const ScriptAction& b) { return a.at < b.at; };
    std::stable_sort(actions.begin(), actions.end(), earlier);
    std::deque<ScriptAction> merged;
    // On a tie merge takes from the first range, so pending_ must be passed first: pending 1, 3
    // and new 1, 2 give the pending 1, the new 1, 2, 3.
    std::merge(std::make_move_iterator(pending_.begin()), std::make_move_iterator(pending_.end()),
               std::make_move_iterator(actions.begin()), std::make_move_iterator(actions.end()),
               std::back_inserter(merged), earlier);
    pending_ = std::move(merged);
}

// Due actions move from pending_ to playing_ and are advanced in the same call, so their first
// event goes out this frame. The slack is passed on to Advance as its time, so ends are judged as
// leniently as starts.
void ScriptedInput::Poll(IInputFeed& feed, double now) {
    const double reached = now + kTimeSlack;
    // Looking at the front alone is enough because pending_ is sorted by time.
    while (!pending_.empty() && pending_.front().at <= reached) {
        playing_.push_back({std::move(pending_.front())});
        pending_.pop_front();
    }
    // A command's callback may schedule more actions: those wait in pending_ for the next frame.
    std::vector<Playing> still;
    // Callbacks run inside this loop, so nothing they can reach may alter playing_. Until it is
    // replaced below, Finished() stays false even for the last action.
    for (Playing& p : playing_)
        if (!Advance(p, feed, reached)) still.push_back(std::move(p));
    playing_ = std::move(still);
}

// True once the action is over.
bool ScriptedInput::Advance(Playing& p, IInputFeed& feed, double now) {
    switch (p.action.kind) {
    case ScriptAction::Kind::Tap:
    case ScriptAction::Kind::Hold:
        return AdvancePress(p, feed, now);
    case ScriptAction::Kind::Stroke:
        return AdvanceStroke(p, feed, now);
    case ScriptAction::Kind::Pinch:
        return AdvancePinch(p, feed, now);
    case ScriptAction::Kind::Key:
        return AdvanceKey(p, feed, now);
    case ScriptAction::Kind::PadButton:
        // exchange returns the old flag: the first call presses and returns, and only later calls
        // can get to the release. The other players use the same pattern.
        if (!std::exchange(p.started, true)) {
            feed.PadButton(p.action.padButton, true);
            return false;
        }
        if (now < EndOf(p.action)) return false;
        feed.PadButton(p.action.padButton, false);
        return true;
    case ScriptAction::Kind::PadAxis:
        if (!std::exchange(p.started, true)) {
            feed.PadAxis(p.action.padAxis, p.action.value);
            // Without a duration the action ends here and the axis keeps its value; otherwise it
            // stays playing until it is reset to 0.
            return p.action.duration <= 0.0;
        }
        if (now < EndOf(p.action)) return false;
        feed.PadAxis(p.action.padAxis, 0.0f);
        return true;
    default:
        RunCommand(p.action);
        return true;
    }
}

// The modifiers go down before the key and come up after it in reverse, so the key is never seen
// without its chord: Shift down, Tab down, Tab up, Shift up.
bool ScriptedInput::AdvanceKey(Playing& p, IInputFeed& feed, double now) {
    if (!std::exchange(p.started, true)) {
        for (engine::Key modifier : p.action.modifiers)
            feed.Key(modifier, true);
        feed.Key(p.action.key, true);
        return false;
    }
    if (now < EndOf(p.action)) return false;
    feed.Key(p.action.key, false);
    for (auto it = p.action.modifiers.rbegin(); it != p.action.modifiers.rend(); ++it)
        feed.Key(*it, false);
    return true;
}

bool ScriptedInput::AdvancePress(Playing& p, IInputFeed& feed, double now) {
    const glm::vec2 at = p.action.points.front();
    if (!std::exchange(p.started, true)) {
        feed.PointerDown(0, at);
        return false;
    }
    if (now < EndOf(p.action)) return false;
    feed.PointerUp(0, at);
    return true;
}

bool ScriptedInput::AdvanceStroke(Playing& p, IInputFeed& feed, double now) {
    if (!std::exchange(p.started, true)) {
        feed.PointerDown(0, p.action.points.front());
        return false;
    }
    const glm::vec2 at = PointAlong(p.action.points, Progress(p.action, now));
    // The move is sent on the last frame too, so the release happens where the pointer already is,
    // even if a long frame skipped most of the path.
    feed.PointerMove(at);
    if (now < EndOf(p.action)) return false;
    feed.PointerUp(0, at);
    return true;
}

bool ScriptedInput::AdvancePinch(Playing& p, IInputFeed& feed, double now) {
    const glm::vec2 centre = p.action.points.front();
    if (!std::exchange(p.started, true)) {
        // Each pinch takes two fresh ids, 1 and 2, then 3 and 4, so overlapping pinches don't move
        // each other's fingers.
        p.finger = nextFinger_;
        nextFinger_ += 2;
        const glm::vec2 half(p.action.from * 0.5f, 0.0f);
        feed.FingerDown(p.finger, centre - half);
        feed.FingerDown(p.finger + 1, centre + half);
        return false;
    }
    // From 220 to 120 over 0.4 s, halfway gives a spread of 170: around a centre at x = 360 the
    // fingers are at 275 and 445.
    const float spread = glm::mix(p.action.from, p.action.to, static_cast<float>(Progress(p.action, now)));
    const glm::vec2 half(spread * 0.5f, 0.0f);
    feed.FingerMove(p.finger, centre - half);
    feed.FingerMove(p.finger + 1, centre + half);
    if (now < EndOf(p.action)) return false;
    feed.FingerUp(p.finger, centre - half);
    feed.FingerUp(p.finger + 1, centre + half);
    return true;
}

// A command that fails is only logged; Advance counts it as over either way and does not retry it.
void ScriptedInput::RunCommand(const ScriptAction& action) {
    switch (action.kind) {
    case ScriptAction::Kind::Button:
        // Calling an empty std::function throws, hence the test before each callback.
        if (!pressButton_) {
            Log::Error("{}: cannot press \"{}\", nothing presses buttons here", Where(action), action.text);
        } else if (!pressButton_(action.text)) {
            Log::Error("{}: there is no button \"{}\" to press", Where(action), action.text);
        }
        break;
    case ScriptAction::Kind::Screenshot:
        if (screenshot_) {
            screenshot_(action.text);
        } else {
            Log::Warn("{}: screenshot \"{}\" skipped, nothing takes screenshots here", Where(action), action.text);
        }
        break;
    default:
        if (quit_) {
            quit_();
        } else {
            world_.RequestQuit();
        }
        break;
    }
}

// A tap's own duration is ignored. With a duration of zero the end equals the start, so the
// release comes on the next poll.
double ScriptedInput::EndOf(const ScriptAction& action) {
    return action.at + (action.kind == ScriptAction::Kind::Tap ? kTapSeconds : action.duration);
}

double ScriptedInput::Progress(const ScriptAction& action, double now) {
    // Avoids dividing by zero: a stroke or pinch without duration jumps to its end on its second
    // poll.
    if (action.duration <= 0.0) return 1.0;
    // The clamp keeps a late frame from overshooting: 0.6 s into a 0.5 s stroke gives 1.2, cut to
    // 1.
    return std::clamp((now - action.at) / action.duration, 0.0, 1.0);
}

} // namespace engine
