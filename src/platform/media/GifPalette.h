// The one colour table of an animation and the nearest entry for any colour, with no dithering.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace platform {

// Built once by median cut from sample pictures (the first and last frames of a replay hold
// every colour it shows), so every frame shares it and flat areas stay flat: colours are
// binned at five bits a channel, but each entry is the true mean of the colours in its box, so
// a plain background keeps its exact colour. The last entry is kept free: it marks the pixels
// a frame leaves as they were. Colours find their entry through a table of the bins.
class GifPalette {
public:
    static constexpr int kEntries = 256;
    static constexpr std::uint8_t kUnchanged = 255;

    // Samples are RGBA pictures; all their pixels count alike.
    static GifPalette FromSamples(const std::vector<const std::vector<std::uint8_t>*>& samples);

    std::uint8_t Nearest(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
        return lookup_[static_cast<std::size_t>((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3))];
    }
    // Entry i as (r, g, b); entries past Size() are black.
    const std::array<std::array<std::uint8_t, 3>, kEntries>& Colors() const { return colors_; }
    int Size() const { return size_; }

private:
    void BuildLookup();

    std::array<std::array<std::uint8_t, 3>, kEntries> colors_{};
    int size_ = 0;
    std::vector<std::uint8_t> lookup_;
};

} // namespace platform
