// The stored date-time text: one ISO 8601 form, written and read the same whatever the locale.
#include "platform/DateTimeText.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

using namespace std::chrono;

// Joins a calendar date and a time of day into a local time with no zone attached, so At(2024, 1,
// 31, 18, 5, 9) means 18:05:09 on that day whatever zone the machine is set to.
platform::LocalTime At(int y, unsigned m, unsigned d, int h, int mi, int s) {
    return platform::LocalTime{local_days{year{y} / month{m} / day{d}} + hours{h} + minutes{mi} + seconds{s}};
}

TEST(DateTimeText, WritesAndReadsBackTheSameInstant) {
    // The pairs sit at the edges: year 1 has to be padded to four digits, and the last one is the
    // final second of a leap day.
    for (const auto& [time, text] : {std::pair{At(2024, 1, 31, 18, 5, 9), "2024-01-31T18:05:09"},
                                     std::pair{At(1, 1, 1, 0, 0, 0), "0001-01-01T00:00:00"},
                                     std::pair{At(2024, 2, 29, 23, 59, 59), "2024-02-29T23:59:59"}}) {
        EXPECT_EQ(platform::DateTimeText::Format(time), text);
        EXPECT_EQ(platform::DateTimeText::Parse(text), time) << text;
    }
}

TEST(DateTimeText, DropsMillisecondsWhenWriting) {
    // Rounding to the nearest second would give 08:00:01 here; the expected text shows that the
    // fraction is cut off.
    EXPECT_EQ(platform::DateTimeText::Format(At(2024, 5, 1, 8, 0, 0) + milliseconds{999}), "2024-05-01T08:00:00");
}

TEST(DateTimeText, RefusesEveryOtherForm) {
    // "+024-01-31T18:05:09" and "2024-1-31T18:05:09 " have the same 19 characters as the good
    // form, so a check of length alone would let them through.
    for (const char* text :
         {"", "2024-01-31", "2024-01-31 18:05:09", "31/01/2024 18:05:09", "2024-02-30T10:00:00", "2023-02-29T10:00:00",
          "2024-01-31T24:00:00", "2024-01-31T18:60:00", "2024-13-01T00:00:00", "2024-01-31T18:05:09Z",
          "+024-01-31T18:05:09", "2024-1-31T18:05:09 ", "Wed Jan 31 18:05:09 2024"})
        EXPECT_FALSE(platform::DateTimeText::Parse(text).has_value()) << text;
}

TEST(DateTimeText, IgnoresTheLocale) {
    // A null argument only asks for the current locale. The answer is copied into a string because
    // the C library may reuse its buffer at the next call.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "C.UTF-8");
    EXPECT_EQ(platform::DateTimeText::Format(At(2024, 1, 31, 18, 5, 9)), "2024-01-31T18:05:09");
    // The locale belongs to the whole process, so it is put back for the tests that run
    // afterwards.
    std::setlocale(LC_ALL, before.c_str());
}

} // namespace
