// The installed calendar clock and the system's own.
#include "platform/WallClock.h"

#include <ctime>

namespace platform {

namespace {
// Keeps one process-wide pointer to the clock that callers read, and hands out a system clock
// whenever that pointer is null. The pointer doesn't own its target, so whoever installs a clock
// must keep it alive while callers use it.
const WallClock* installed = nullptr;
}

WallClock::~WallClock() {
    if (installed == this) installed = nullptr;
}

const WallClock& WallClock::Current() {
    static const SystemWallClock system;
    return installed != nullptr ? *installed : system;
}

void WallClock::SetCurrent(const WallClock* clock) { installed = clock; }

UtcTime SystemWallClock::UtcNow() const {
    return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

LocalTime SystemWallClock::LocalNow() const {
    using namespace std::chrono;
    const UtcTime now = UtcNow();
    const std::time_t seconds = system_clock::to_time_t(time_point_cast<system_clock::duration>(now));
    std::tm fields{};
    localtime_r(&seconds, &fields);
    // The C library's local fields, plus the milliseconds it does not carry.
    const local_seconds local = local_days{year{fields.tm_year + 1900} / (fields.tm_mon + 1) / fields.tm_mday} +
                                hours{fields.tm_hour} + minutes{fields.tm_min} + std::chrono::seconds{fields.tm_sec};
    // The C fields stop at whole seconds, so the fraction comes from subtracting the
    // second-truncated time: 12.345 s less 12 s puts 345 ms back.
    return time_point_cast<milliseconds>(local) + (now - time_point_cast<std::chrono::seconds>(now));
}

} // namespace platform
