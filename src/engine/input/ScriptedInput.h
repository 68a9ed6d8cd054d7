// Plays timed input (taps, holds, sweeps, pinches, keys, button presses by name) into the input feed.
#pragma once

#include "engine/core/ScopedConnection.h"
#include "engine/input/IInputSource.h"
#include "engine/input/ScriptAction.h"
#include "engine/input/ScriptParser.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

// A source of the world's InputSystem: it joins the system when made and leaves when destroyed
// (or when the World goes first). The InputSystem polls it at the start of
// every frame, before applying its queue, so an action due at time t shows in the first frame
// whose game time (World clock Now()) has reached t. It speaks the same feed as a platform:
// - tap: primary button down on its first frame, up kTapSeconds later;
// - hold: down for `seconds`;
// - sweep (and a script's drag): down at the first point, then one move a frame along the path
//   at constant speed, reaching its end after `seconds`, where it is released;
// - pinch: two fingers either side of the centre on a horizontal line, their distance going
//   from `from` to `to` over `seconds`, moved every frame, then lifted;
// - key: down on one frame (with the keys of its chord, "Shift+Tab"), up on the next, or after
//   `seconds` when it is held; a controller button the same way;
// - controller axis: moved to its value, and back to rest after `seconds` when that is given;
// - button press, screenshot and quit: through the callbacks the app supplies (quitting without
//   one asks the world to quit).
// A release always comes at least one frame after its press.
class ScriptedInput : public IInputSource {
public:
    static constexpr double kTapSeconds = 0.05;
    static constexpr std::uintmax_t kMaxScriptBytes = std::uintmax_t{256} << 20;

    explicit ScriptedInput(World& world);
    ScriptedInput(const ScriptedInput&) = delete;
    ScriptedInput& operator=(const ScriptedInput&) = delete;

    // Schedules a script's actions. Malformed lines are logged with their number and skipped;
    // when strict, any malformed line fails the load and nothing of it is scheduled. A file that
    // is not a regular file (a folder), cannot be read or is above kMaxScriptBytes fails the load.
    bool Load(const std::filesystem::path& file, bool strict = false);
    bool LoadText(std::string_view text, bool strict = false, std::string_view source = "script");
    // What the last load found wrong.
    const std::vector<ScriptProblem>& Problems() const { return problems_; }

    // Positions in window pixels, origin top left; times in game seconds from the start.
    void Tap(glm::vec2 windowPos, double at);
    void Hold(glm::vec2 windowPos, double at, double seconds);
    void Sweep(std::vector<glm::vec2> path, double at, double seconds);
    void Pinch(glm::vec2 centre, float fromDistance, float toDistance, double at, double seconds);
    void PressKey(Key key, double at);
    void PressButton(std::string objectName, double at);
    void Screenshot(std::string file, double at);
    void Quit(double at);
    void Schedule(ScriptAction action);
    // Schedules many at once, in n log n.
    void ScheduleAll(std::vector<ScriptAction> actions);

    // pressButton returns false when there is no such button to press.
    void SetPressButton(std::function<bool(const std::string&)> pressButton) { pressButton_ = std::move(pressButton); }
    void SetScreenshot(std::function<void(const std::string&)> screenshot) { screenshot_ = std::move(screenshot); }
    void SetQuit(std::function<void()> quit) { quit_ = std::move(quit); }

    // Every action has been played to its end.
    bool Finished() const { return pending_.empty() && playing_.empty(); }

    void Poll(IInputFeed& feed, double now) override;

private:
    struct Playing {
        ScriptAction action;
        bool started = false;
        int finger = 0; // the first of a pinch's two finger ids
    };

    static std::string ReadableScript(const std::filesystem::path& file);
    static bool Playable(const ScriptAction& action);
    bool Advance(Playing& p, IInputFeed& feed, double now);
    bool AdvanceKey(Playing& p, IInputFeed& feed, double now);
    bool AdvancePress(Playing& p, IInputFeed& feed, double now);
    bool AdvanceStroke(Playing& p, IInputFeed& feed, double now);
    bool AdvancePinch(Playing& p, IInputFeed& feed, double now);
    void RunCommand(const ScriptAction& action);
    static double EndOf(const ScriptAction& action);
    static double Progress(const ScriptAction& action, double now);

    World& world_;
    ScopedConnection source_;
    std::deque<ScriptAction> pending_; // by time, then in the order they were scheduled
    std::vector<Playing> playing_;
    std::vector<ScriptProblem> problems_;
    std::function<bool(const std::string&)> pressButton_;
    std::function<void(const std::string&)> screenshot_;
    std::function<void()> quit_;
    int nextFinger_ = 1;
};

} // namespace engine
