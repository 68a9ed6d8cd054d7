// Key names as scripts spell them.
#include "engine/input/Key.h"

#include <array>
#include <utility>

namespace engine {

namespace {

// The first name of each key is its own; later ones are aliases.
constexpr std::array<std::pair<std::string_view, Key>, kKeyCount + 4> kNames{{
    {"Escape", Key::Escape}, {"F9", Key::F9},        {"Space", Key::Space},   {"Return", Key::Return},
    {"Tab", Key::Tab},       {"Shift", Key::Shift},  {"0", Key::Digit0},      {"1", Key::Digit1},
    {"2", Key::Digit2},      {"3", Key::Digit3},     {"4", Key::Digit4},      {"5", Key::Digit5},
    {"6", Key::Digit6},      {"7", Key::Digit7},     {"8", Key::Digit8},      {"9", Key::Digit9},
    {"Up", Key::Up},         {"Down", Key::Down},    {"Left", Key::Left},     {"Right", Key::Right},
    {"W", Key::W},           {"A", Key::A},          {"S", Key::S},           {"D", Key::D},
    {"Plus", Key::Plus},     {"Minus", Key::Minus},  {"PageUp", Key::PageUp}, {"PageDown", Key::PageDown},
    {"R", Key::R},           {"H", Key::H},          {"F1", Key::F1},         {"Question", Key::Question},
    {"P", Key::P},           {"Enter", Key::Return}, {"+", Key::Plus},        {"-", Key::Minus},
    {"?", Key::Question},
}};

} // namespace

// Walks the table for an exact, case-sensitive match, so "Return" and "Enter" both give
// Key::Return and "enter" gives nothing. The table's size is fixed as kKeyCount + 4, so a new key
// or alias has to change that sum along with its row.
std::optional<Key> KeyFromName(std::string_view name) {
    for (const auto& [text, key] : kNames)
        if (text == name) return key;
    return std::nullopt;
}

// Returns the first row for the key, hence "Return" and not "Enter"; an alias placed above the
// proper name would change the answer. A value with no row gives an empty view.
std::string_view KeyName(Key key) {
    for (const auto& [text, named] : kNames)
        if (named == key) return text;
    return {};
}

} // namespace engine
