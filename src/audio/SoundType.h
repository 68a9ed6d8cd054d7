// The sound identifiers, keys of both sound tables.
#pragma once

#include <string_view>

namespace mt {

enum class SoundType { None = 0, BallImpact1 = 1, BallImpact2 = 2, BallImpact3 = 3, Win = 4, BGMagnet = 5, Click = 6 };

// The enumeration name ("Click"), or "" for a value outside it.
std::string_view SoundTypeName(SoundType type);

} // namespace mt
