// The one text form of date-times the game stores: ISO 8601, whatever the machine's locale.
#pragma once

#include "platform/WallClock.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {

class DateTimeText {
public:
    // "2024-01-31T18:05:09" (seconds; the milliseconds are dropped).
    static std::string Format(LocalTime time);
    // Exactly that form, with a valid calendar date and time; anything else is nothing.
    static std::optional<LocalTime> Parse(std::string_view text);
    // "2024-01-31T18:05:09Z", for event time stamps.
    static std::string FormatUtc(UtcTime time);
};

} // namespace platform
