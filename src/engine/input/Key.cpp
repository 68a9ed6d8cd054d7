// Key names as scripts spell them.
#include "engine/input/Key.h"

#include <array>
#include <utility>

namespace engine {

std::optional<Key> KeyFromName(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, Key>, kKeyCount> names{{
        {"Escape", Key::Escape},
        {"F9", Key::F9},
        {"Space", Key::Space},
        {"Return", Key::Return},
        {"P", Key::P},
    }};
    for (const auto& [text, key] : names)
        if (text == name) return key;
    return std::nullopt;
}

} // namespace engine
