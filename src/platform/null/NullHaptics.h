// Headless haptics: nothing vibrates; every pulse is counted per preset so tests can read it.
#pragma once

#include "platform/Haptics.h"

#include <array>
#include <cstddef>

namespace platform {

class NullHaptics : public Haptics {
public:
    void Play(HapticPreset preset) override { ++counts_[Index(preset)]; }

    int Count(HapticPreset preset) const { return counts_[Index(preset)]; }
    int Total() const { return counts_[0] + counts_[1]; }
    void Reset() { counts_ = {}; }

private:
    static std::size_t Index(HapticPreset preset) { return preset == HapticPreset::MediumImpact ? 0 : 1; }
    std::array<int, 2> counts_{};
};

} // namespace platform
