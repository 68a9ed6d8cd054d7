// The keyboard keys the game reads, and how scripts name them.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

// Escape doubles as the phone's back button; F9 switches the network reachability while playing;
// P plays the colouring of a finished model again.
enum class Key { Escape, F9, Space, Return, P };
inline constexpr int kKeyCount = 5;

// The key a script or a setting names ("Escape", "F9", "Space", "Return", "P"), or nothing.
std::optional<Key> KeyFromName(std::string_view name);

} // namespace engine
