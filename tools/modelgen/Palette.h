// The colour numbers the models are painted with, and the palette file that gives them their look.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace modelgen {

// Colour numbers as they stand in content/palette.json ("colors"[n] is number n).
namespace Colour {
inline constexpr std::uint8_t Red = 1;
inline constexpr std::uint8_t DarkRed = 2;
inline constexpr std::uint8_t Coral = 3;
inline constexpr std::uint8_t LightPink = 4;
inline constexpr std::uint8_t HotPink = 5;
inline constexpr std::uint8_t Orange = 6;
inline constexpr std::uint8_t Yellow = 7;
inline constexpr std::uint8_t PaleYellow = 8;
inline constexpr std::uint8_t Lime = 9;
inline constexpr std::uint8_t Green = 10;
inline constexpr std::uint8_t DarkGreen = 11;
inline constexpr std::uint8_t Teal = 12;
inline constexpr std::uint8_t SkyBlue = 13;
inline constexpr std::uint8_t Blue = 14;
inline constexpr std::uint8_t Navy = 15;
inline constexpr std::uint8_t Purple = 16;
inline constexpr std::uint8_t Lavender = 17;
inline constexpr std::uint8_t Brown = 18;
inline constexpr std::uint8_t DarkBrown = 19;
inline constexpr std::uint8_t Tan = 20;
inline constexpr std::uint8_t SkinLight = 21;
inline constexpr std::uint8_t SkinTan = 22;
inline constexpr std::uint8_t White = 23;
inline constexpr std::uint8_t Grey = 24;
inline constexpr std::uint8_t Black = 25;
inline constexpr std::uint8_t Mint = 26;
inline constexpr std::uint8_t Plum = 27;
inline constexpr std::uint8_t Highest = Plum;
} // namespace Colour

class Palette {
public:
    // Reads {"colors": ["#RRGGBB", ...], ...}; fails when an entry is malformed or the file names
    // fewer colours than the generator paints with.
    static std::optional<Palette> Load(const std::filesystem::path& path, std::string* error);

    int ColourCount() const { return static_cast<int>(rgb.size()) - 1; }
    // 0xRRGGBB of colour number n (n = 0 is the neutral look, never painted).
    std::uint32_t Rgb(int n) const { return rgb[static_cast<std::size_t>(n)]; }
    // The .vox palette: entry n is colour number n, alpha opaque, in the file's 0xAABBGGRR layout.
    std::array<std::uint32_t, 256> ToVoxPalette() const;

private:
    std::vector<std::uint32_t> rgb;
};

} // namespace modelgen
