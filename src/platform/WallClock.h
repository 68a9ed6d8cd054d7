// The calendar clock (UTC and local date-times) the services read, replaceable so runs can be replayed.
#pragma once

#include <chrono>

namespace platform {

using UtcTime = std::chrono::sys_time<std::chrono::milliseconds>;
using LocalTime = std::chrono::local_time<std::chrono::milliseconds>;

// The smallest date-time the game knows (1 January of year 1), the "never" of its time stamps.
inline constexpr UtcTime kMinUtcTime{std::chrono::sys_days{std::chrono::year{1} / 1 / 1}};
inline constexpr LocalTime kMinLocalTime{std::chrono::local_days{std::chrono::year{1} / 1 / 1}};

// With none installed, Current() is the system's own clock and time zone.
class WallClock {
public:
    WallClock() = default;
    WallClock(const WallClock&) = delete;
    WallClock& operator=(const WallClock&) = delete;
    virtual ~WallClock();

    virtual UtcTime UtcNow() const = 0;
    virtual LocalTime LocalNow() const = 0;

    static const WallClock& Current();
    // nullptr goes back to the system clock; a clock uninstalls itself when destroyed.
    static void SetCurrent(const WallClock* clock);
};

// The machine's clock; local time through the C library's time-zone rules.
class SystemWallClock : public WallClock {
public:
    UtcTime UtcNow() const override;
    LocalTime LocalNow() const override;
};

} // namespace platform
