// The game's sounds made by the program itself: every effect clip and the background music loop.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct SynthClip {
    std::string name;
    int sampleRate = 0;
    std::vector<std::int16_t> samples; // mono
    float Seconds() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f;
    }
};

// Clips are named after the sound identifiers the game plays ("Click", "BallImpact1", ...) plus
// "Music", the background loop, whose end joins its start without a seam. Same name, same
// samples: the recipes use no randomness beyond a fixed-seed noise.
class SoundSynth {
public:
    static constexpr int kSampleRate = 44100;

    static const std::vector<std::string>& ClipNames();
    // Nothing for a name no recipe makes.
    static std::optional<SynthClip> Make(std::string_view name);
    // The clip as a 16-bit mono WAV file in memory.
    static std::vector<std::uint8_t> ToWav(const SynthClip& clip);
};

} // namespace platform
