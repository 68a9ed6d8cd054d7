// The keyboard keys the game reads, and how scripts name them.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

// Keys by what they mean to the game, not by where they sit: the platform maps its layouts onto
// them (both + keys to Plus, Shift with / to Question, W A S D by their place on the board).
// Escape doubles as the phone's back button; F9 switches the network reachability while playing;
// P plays the colouring of a finished model again.
enum class Key {
    Escape,
    F9,
    Space,
    Return,
    Tab,
    Shift,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Up,
    Down,
    Left,
    Right,
    W,
    A,
    S,
    D,
    Plus,
    Minus,
    PageUp,
    PageDown,
    R,
    H,
    F1,
    Question,
    P,
};
inline constexpr int kKeyCount = 33;

// The key a script or a setting names ("Escape", "Return" or "Enter", "7", "Plus" or "+",
// "Question" or "?", ...), or nothing.
std::optional<Key> KeyFromName(std::string_view name);
// The key's name as scripts spell it.
std::string_view KeyName(Key key);

} // namespace engine
