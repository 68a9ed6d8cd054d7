// The keyboard keys the game reads, and how scripts name them.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

// Escape doubles as the phone's back button; F9 switches the network reachability while playing.
enum class Key { Escape, F9, Space, Return };
inline constexpr int kKeyCount = 4;

// The key a script or a setting names ("Escape", "F9", "Space", "Return"), or nothing.
std::optional<Key> KeyFromName(std::string_view name);

} // namespace engine
