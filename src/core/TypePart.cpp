// Names and stored values of the part slots.
#include "core/TypePart.h"

namespace mt {

std::string TypePartName(TypePart part) { return "Part_" + std::to_string(static_cast<int>(part) + 1); }

std::optional<TypePart> TypePartFromValue(long long value) {
    if (value < 0 || value >= kTypePartCount) return std::nullopt;
    return static_cast<TypePart>(value);
}

} // namespace mt
