// Reads input scripts: JSON lines, one timed action each, into actions and line-numbered problems.
#pragma once

#include "engine/input/ScriptAction.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ScriptProblem {
    int line;
    std::string message;
};

// One object per line, for example
//   {"at": 8.0, "tap": [360, 900]}
//   {"at": 9.0, "hold": [360, 900], "for": 1.5}
//   {"at": 11.0, "sweep": [[200, 900], [520, 900]], "for": 0.5}     ("drag" alike)
//   {"at": 13.0, "pinch": [360, 700], "from": 220, "to": 120, "for": 0.4}
//   {"at": 14.0, "key": "Escape"}   {"at": 7.0, "press": "Heart"}
//   {"at": 15.0, "screenshot": "colouring.png"}   {"at": 16.0, "quit": true}
// "at" is game seconds from the start; points are window pixels, origin top left; a pinch's
// "from" and "to" are distances between its two fingers. Blank lines are skipped. A line that is
// not such an object (bad JSON, no or two actions, a missing or ill-typed value, an unknown
// field) is left out and reported with its number; the other lines still count.
class ScriptParser {
public:
    struct Result {
        std::vector<ScriptAction> actions; // in the order of their lines
        std::vector<ScriptProblem> problems;
    };

    static Result Parse(std::string_view text);
};

} // namespace engine
