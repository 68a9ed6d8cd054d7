// Controller button and axis names as scripts spell them.
#include "engine/input/Pad.h"

#include <array>
#include <utility>

namespace engine {

// Looks controller names up in two constant tables, one for buttons and one for axes, by exact,
// case-sensitive comparison, and answers nothing for a name that has no row.
std::optional<PadButton> PadButtonFromName(std::string_view name) {
    // The size comes from kPadButtonCount, so a new button needs the count and a row. Too many
    // rows fail to compile, but a missing one is filled with an empty name paired with the first
    // button, A.
    static constexpr std::array<std::pair<std::string_view, PadButton>, kPadButtonCount> names{{
        {"A", PadButton::A},
        {"B", PadButton::B},
        {"X", PadButton::X},
        {"Y", PadButton::Y},
        {"LeftShoulder", PadButton::LeftShoulder},
        {"RightShoulder", PadButton::RightShoulder},
        {"DpadUp", PadButton::DpadUp},
        {"DpadDown", PadButton::DpadDown},
        {"DpadLeft", PadButton::DpadLeft},
        {"DpadRight", PadButton::DpadRight},
        {"Start", PadButton::Start},
        {"Back", PadButton::Back},
    }};
    for (const auto& [text, button] : names)
        if (text == name) return button;
    return std::nullopt;
}

std::optional<PadAxis> PadAxisFromName(std::string_view name) {
    // Sized by kPadAxisCount under the same rule, with LeftX as the value a missing row would get.
    static constexpr std::array<std::pair<std::string_view, PadAxis>, kPadAxisCount> names{{
        {"LeftX", PadAxis::LeftX},
        {"LeftY", PadAxis::LeftY},
        {"RightX", PadAxis::RightX},
        {"RightY", PadAxis::RightY},
        {"LeftTrigger", PadAxis::LeftTrigger},
        {"RightTrigger", PadAxis::RightTrigger},
    }};
    for (const auto& [text, axis] : names)
        if (text == name) return axis;
    return std::nullopt;
}

} // namespace engine
