// The game controller's buttons and axes as the input layer keeps them, and how scripts name them.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

// Buttons by their place on a standard controller (A is the bottom face button).
enum class PadButton { A, B, X, Y, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight, Start, Back };
inline constexpr int kPadButtonCount = 12;

// Sticks from -1 to 1, x to the right and y UP (the platform flips its own convention);
// triggers from 0 (released) to 1.
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
inline constexpr int kPadAxisCount = 6;

// "A", "LeftShoulder", "DpadUp", ... as the enumerations spell them; nothing for another name.
std::optional<PadButton> PadButtonFromName(std::string_view name);
std::optional<PadAxis> PadAxisFromName(std::string_view name);

} // namespace engine
