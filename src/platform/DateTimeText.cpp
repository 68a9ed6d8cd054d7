// ISO 8601 date-times written and read by hand, so no locale or C library setting can change them.
#include "platform/DateTimeText.h"

#include <fmt/format.h>

#include <charconv>

namespace platform {

namespace {

using namespace std::chrono;

// Turns date-times into fixed-width text and back with calendar arithmetic alone. Both formatters
// split the time at midnight and pass the day count and the remainder to FormatFields. Parse
// checks length and separators first, so that Digits can read at fixed offsets, and checks the
// ranges last. It takes 19 characters, so it refuses the 20 that FormatUtc writes with its "Z".
std::string FormatFields(sys_days::duration::rep dayCount, milliseconds sinceMidnight) {
    const year_month_day date{sys_days{days{dayCount}}};
    const hh_mm_ss<seconds> clock{duration_cast<seconds>(sinceMidnight)};
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), clock.hours().count(),
                       clock.minutes().count(), clock.seconds().count());
}

// A fixed-width unsigned number at text[at, at+width), or nothing.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t width) {
    int value = 0;
    const char* first = text.data() + at;
    auto [end, error] = std::from_chars(first, first + width, value);
    // from_chars accepts a minus sign and stops early at a non-digit, so "-123" and "12x4" both
    // have to be refused here as years.
    if (error != std::errc{} || end != first + width || *first == '-' || *first == '+') return std::nullopt;
    return value;
}

} // namespace

std::string DateTimeText::Format(LocalTime time) {
    // floor goes to the earlier day even before 1970: one millisecond before the epoch is day -1
    // at 23:59:59, where truncation towards zero would leave a negative time of day.
    const auto day = floor<days>(time);
    return FormatFields(day.time_since_epoch().count(), time - day);
}

std::string DateTimeText::FormatUtc(UtcTime time) {
    const auto day = floor<days>(time);
    return FormatFields(day.time_since_epoch().count(), time - day) + "Z";
}

std::optional<LocalTime> DateTimeText::Parse(std::string_view text) {
    constexpr std::string_view kShape = "0000-00-00T00:00:00";
    if (text.size() != kShape.size()) return std::nullopt;
    for (std::size_t i = 0; i < kShape.size(); ++i)
        if (kShape[i] != '0' && text[i] != kShape[i]) return std::nullopt;
    const auto y = Digits(text, 0, 4), mo = Digits(text, 5, 2), d = Digits(text, 8, 2);
    const auto h = Digits(text, 11, 2), mi = Digits(text, 14, 2), s = Digits(text, 17, 2);
    if (!y || !mo || !d || !h || !mi || !s) return std::nullopt;
    const year_month_day date{year{*y}, month{static_cast<unsigned>(*mo)}, day{static_cast<unsigned>(*d)}};
    // ok() knows month lengths and leap years, so 2023-02-29 is refused; so is a leap second
    // written as 60.
    if (!date.ok() || *h > 23 || *mi > 59 || *s > 59) return std::nullopt;
    return LocalTime{local_days{date} + hours{*h} + minutes{*mi} + seconds{*s}};
}

} // namespace platform
