// Input script reading: one JSON object per line, checked field by field, problems kept by line number.
#include "engine/input/ScriptParser.h"

#include "engine/core/BoundedJson.h"

#include <nlohmann/json.hpp>
#include <spdlog/fmt/fmt.h>

#include <array>
#include <cmath>

namespace engine {

namespace {

using nlohmann::json;

bool ReadNumber(const json& value, double& out) {
    // Strings and booleans are refused rather than converted, so "1" in quotes is not a number.
    // The result in out counts only when the return is true.
    if (!value.is_number()) return false;
    out = value.get<double>();
    return std::isfinite(out);
}

bool ReadPoint(const json& value, glm::vec2& out) {
    double x = 0.0;
    double y = 0.0;
    // The size is tested before the elements are read, and out is written only once both
    // coordinates are good.
    if (!value.is_array() || value.size() != 2 || !ReadNumber(value[0], x) || !ReadNumber(value[1], y)) return false;
    out = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

// Empty on success, else what is wrong: the convention of every reader below.
std::string ReadPositive(const json& object, const char* field, double& out) {
    const auto it = object.find(field);
    if (it == object.end()) return fmt::format("needs \"{}\"", field);
    if (!ReadNumber(*it, out) || out <= 0.0) return fmt::format("\"{}\" must be a number above 0", field);
    return {};
}

std::string ReadPositive(const json& object, const char* field, float& out) {
    double value = 0.0;
    // The double argument selects the other overload, so the range check and its messages exist
    // once.
    std::string problem = ReadPositive(object, field, value);
    out = static_cast<float>(value);
    return problem;
}

std::string ReadName(const json& value, const char* action, std::string& out) {
    if (!value.is_string() || value.get_ref<const std::string&>().empty())
        return fmt::format("\"{}\" needs a non-empty name", action);
    out = value.get<std::string>();
    return {};
}

// The readers share one signature so that kActions can hold them; those that need no further field
// leave the whole object unnamed.
std::string ReadTap(const json& value, const json&, ScriptAction& a) {
    a.kind = ScriptAction::Kind::Tap;
    a.points.resize(1);
    return ReadPoint(value, a.points[0]) ? std::string() : "\"tap\" needs a point [x, y]";
}

std::string ReadHold(const json& value, const json& object, ScriptAction& a) {
    a.kind = ScriptAction::Kind::Hold;
    a.points.resize(1);
    if (!ReadPoint(value, a.points[0])) return "\"hold\" needs a point [x, y]";
    return ReadPositive(object, "for", a.duration);
}

std::string ReadStroke(const json& value, const json& object, ScriptAction& a) {
    a.kind = ScriptAction::Kind::Stroke;
    if (!value.is_array() || value.size() < 2) return "a sweep or drag needs a path of two or more points";
    a.points.resize(value.size());
    // The message counts points from 1, so a fault in value[1] is reported as point 2.
    for (std::size_t i = 0; i < value.size(); ++i)
        if (!ReadPoint(value[i], a.points[i])) return fmt::format("point {} of the path is not [x, y]", i + 1);
    return ReadPositive(object, "for", a.duration);
}

std::string ReadPinch(const json& value, const json& object, ScriptAction& a) {
    a.kind = ScriptAction::Kind::Pinch;
    a.points.resize(1);
    if (!ReadPoint(value, a.points[0])) return "\"pinch\" needs a centre [x, y]";
    // All three fields are read, in this order, before the loop looks at them; if both "from" and
    // "for" are wrong, the problem with "from" is reported.
    for (std::string problem : {ReadPositive(object, "from", a.from), ReadPositive(object, "to", a.to),
                                ReadPositive(object, "for", a.duration)})
        if (!problem.empty()) return problem;
    return {};
}

// "Tab", or a chord of keys held together, "Shift+Tab" (the last one is the key, "+" alone Plus).
bool ReadChord(std::string_view text, ScriptAction& a) {
    a.modifiers.clear();
    while (text.size() > 1) {
        // The search starts at 1 so that a leading + is taken as a key name. "Shift++" splits into
        // Shift and "+", which is Plus, while "Shift+" leaves an empty name and fails.
        const std::size_t plus = text.find('+', 1);
        if (plus == std::string_view::npos) break;
        const std::optional<Key> modifier = KeyFromName(text.substr(0, plus));
        if (!modifier) return false;
        a.modifiers.push_back(*modifier);
        text = text.substr(plus + 1);
    }
    const std::optional<Key> key = KeyFromName(text);
    if (key) a.key = *key;
    return key.has_value();
}

// An optional "for": how long a key or controller input is held.
std::string ReadOptionalFor(const json& object, double& out) {
    out = 0.0;
    // Leaving "for" out means 0, but a "for" that is present must be above 0; an explicit 0 is a
    // problem, not the default.
    return object.contains("for") ? ReadPositive(object, "for", out) : std::string();
}

std::string ReadKey(const json& value, const json& object, ScriptAction& a) {
    a.kind = ScriptAction::Kind::Key;
    // The type test has to come first, since get_ref throws on a value that is not a string.
    if (!value.is_string() || !ReadChord(value.get_ref<const std::string&>(), a))
        return fmt::format("unknown key {} (a key such as Escape, Tab, 7, Plus or F1, or a chord such as Shift+Tab)",
                           BoundedJson::Describe(value));
    return ReadOptionalFor(object, a.duration);
}

std::string ReadPad(const json& value, const json& object, ScriptAction& a) {
    a.kind = ScriptAction::Kind::PadButton;
    const auto button = value.is_string() ? PadButtonFromName(value.get_ref<const std::string&>()) : std::nullopt;
    if (!button)
        return fmt::format("unknown controller button {} (A, B, X, Y, LeftShoulder, DpadUp, ...)",
                           BoundedJson::Describe(value));
    a.padButton = *button;
    return ReadOptionalFor(object, a.duration);
}

std::string ReadAxis(const json& value, const json& object, ScriptAction& a) {
    a.kind = ScriptAction::Kind::PadAxis;
    const auto axis = value.is_string() ? PadAxisFromName(value.get_ref<const std::string&>()) : std::nullopt;
    if (!axis)
        return fmt::format("unknown controller axis {} (LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger)",
                           BoundedJson::Describe(value));
    a.padAxis = *axis;
    double position = 0.0;
    const auto it = object.find("value");
    // Zero is allowed, unlike in ReadPositive, because it is an axis's rest position; both ends of
    // the range are allowed too.
    if (it == object.end() || !ReadNumber(*it, position) || position < -1.0 || position > 1.0)
        return "\"axis\" needs a \"value\" from -1 to 1";
    a.value = static_cast<float>(position);
    return ReadOptionalFor(object, a.duration);
}

std::string ReadPress(const json& value, const json&, ScriptAction& a) {
    a.kind = ScriptAction::Kind::Button;
    return ReadName(value, "press", a.text);
}

std::string ReadScreenshot(const json& value, const json&, ScriptAction& a) {
    a.kind = ScriptAction::Kind::Screenshot;
    return ReadName(value, "screenshot", a.text);
}

std::string ReadQuit(const json& value, const json&, ScriptAction& a) {
    a.kind = ScriptAction::Kind::Quit;
    // Only a literal true is accepted, so "quit": false is reported instead of being taken as a
    // line without effect.
    return value.is_boolean() && value.get<bool>() ? std::string() : "\"quit\" must be true";
}

// Ties a field name to its reader, which gets that field's value and also the whole object, for
// settings such as "for". A new action needs a row in kActions and a mention in FindOnlyAction's
// message.
struct ActionReader {
    std::string_view name;
    std::string (*read)(const json& value, const json& object, ScriptAction& action);
};

constexpr std::array<ActionReader, 11> kActions{{
    {"tap", ReadTap},
    {"hold", ReadHold},
    {"sweep", ReadStroke},
    {"drag", ReadStroke},
    {"pinch", ReadPinch},
    {"key", ReadKey},
    {"pad", ReadPad},
    {"axis", ReadAxis},
    {"press", ReadPress},
    {"screenshot", ReadScreenshot},
    {"quit", ReadQuit},
}};
// Fields that may stand beside an action. Only the name is checked against this list; whether a
// setting is needed and valid is up to the action's reader.
constexpr std::array<std::string_view, 5> kSettings{"at", "for", "from", "to", "value"};

const ActionReader* FindAction(std::string_view name) {
    for (const ActionReader& reader : kActions)
        if (reader.name == name) return &reader;
    return nullptr;
}

bool IsSetting(std::string_view name) {
    for (std::string_view setting : kSettings)
        if (setting == name) return true;
    return false;
}

// The one action the object names, or what is wrong with its fields.
std::string FindOnlyAction(const json& object, const ActionReader*& found) {
    found = nullptr;
    for (const auto& item : object.items()) {
        const ActionReader* reader = FindAction(item.key());
        if (reader == nullptr) {
            if (!IsSetting(item.key())) return fmt::format("unknown field \"{}\"", BoundedJson::Shorten(item.key()));
            continue;
        }
        // The object's keys come in sorted order, not as written, so a line with "tap" first and
        // "key" second is reported as "key" and "tap".
        if (found != nullptr) return fmt::format("two actions, \"{}\" and \"{}\"", found->name, reader->name);
        found = reader;
    }
    if (found == nullptr) return "no action (tap, hold, sweep, drag, pinch, key, pad, axis, press, screenshot or quit)";
    return {};
}

// Checks a line from the outside in: JSON, object, field names, time, then the action's own
// fields. The first problem ends it, so a line yields one message at most, and the action may be
// partly filled when it fails.
std::string ParseLine(std::string_view line, ScriptAction& action) {
    std::string fault;
    const std::optional<json> parsed = BoundedJson::Parse(line, &fault);
    if (!parsed) return "not valid JSON: " + fault;
    const json& object = *parsed;
    if (!object.is_object()) return "expected a JSON object";
    const ActionReader* reader = nullptr;
    if (std::string problem = FindOnlyAction(object, reader); !problem.empty()) return problem;
    const auto at = object.find("at");
    if (at == object.end()) return "needs \"at\", the time in seconds";
    if (!ReadNumber(*at, action.at) || action.at < 0.0) return "\"at\" must be a number of seconds, 0 or more";
    // The lookup finds its field because the reader was chosen from this object's own keys.
    return reader->read(object.at(std::string(reader->name)), object, action);
}

// The carriage return is in the list so that an empty line in a file with Windows line endings
// still counts as blank.
bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

} // namespace

// Reads each line on its own, so a faulty one adds a problem and the rest still yield actions.
// Actions stay in the order of the text; they are not sorted by time.
ScriptParser::Result ScriptParser::Parse(std::string_view text) {
    Result result;
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // On a last line without a newline, end is npos and substr takes all that remains.
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        if (IsBlank(line)) continue;
        ScriptAction action;
        action.line = number;
        std::string problem;
        try {
            problem = ParseLine(line, action);
        } catch (const json::exception& e) { // the checks above should leave nothing to throw; never crash
            problem = e.what();
        }
        if (problem.empty()) {
            result.actions.push_back(std::move(action));
        } else {
            result.problems.push_back({number, std::move(problem)});
        }
    }
    return result;
}

} // namespace engine
