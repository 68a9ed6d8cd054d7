// A calendar clock that moves only when told: replays, headless checks and tests set the date.
#pragma once

#include "platform/WallClock.h"

namespace platform {

// Local time is UTC shifted by a fixed offset, so both readings move together.
class ManualWallClock : public WallClock {
public:
    explicit ManualWallClock(LocalTime localNow, std::chrono::minutes utcOffset = std::chrono::minutes{0})
        : local_(localNow), offset_(utcOffset) {}

    UtcTime UtcNow() const override { return UtcTime{local_.time_since_epoch() - offset_}; }
    LocalTime LocalNow() const override { return local_; }

    void Advance(std::chrono::milliseconds by) { local_ += by; }
    void Set(LocalTime localNow) { local_ = localNow; }

private:
    LocalTime local_;
    std::chrono::minutes offset_;
};

} // namespace platform
