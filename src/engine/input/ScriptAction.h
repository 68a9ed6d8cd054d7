// One timed action of an input script: a gesture, a key, a button pressed by name, a screenshot or quitting.
#pragma once

#include "engine/input/Key.h"
#include "engine/input/Pad.h"

#include <glm/vec2.hpp>

#include <string>
#include <vector>

namespace engine {

struct ScriptAction {
    enum class Kind { Tap, Hold, Stroke, Pinch, Key, Button, Screenshot, Quit, PadButton, PadAxis };

    Kind kind = Kind::Tap;
    double at = 0.0;       // game seconds from the start
    double duration = 0.0; // Hold, Stroke and Pinch; a Key or PadButton held that long (0: one frame)
    // Window pixels, origin top left: the point of a Tap or Hold, the path of a Stroke, the centre
    // of a Pinch.
    std::vector<glm::vec2> points{};
    float from = 0.0f; // Pinch: distance between the two fingers at the start
    float to = 0.0f;   // and at the end
    engine::Key key = engine::Key::Escape;
    std::vector<engine::Key> modifiers{}; // Key: held around it ("Shift+Tab")
    engine::PadButton padButton = engine::PadButton::A;
    engine::PadAxis padAxis = engine::PadAxis::LeftX;
    float value = 0.0f; // PadAxis: where it is held, back to rest after `duration` (0: it stays)
    std::string text{}; // Button: the object's name; Screenshot: the file
    int line = 0;       // its line in the script, 0 when made in code
};

} // namespace engine
