// Loads content/palette.json so the generated files carry the colours the game shows.
#include "Palette.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace modelgen {

namespace {

// Turns a JSON list of "#RRGGBB" strings into packed 0xRRGGBB numbers, then repacks them for the
// .vox format. Load sends each string through ParseHex and checks the count last; every failure
// writes a message through error, which must not be null, and returns nothing, so no half-read
// palette gets out. ToVoxPalette relies on that count check to stay inside its 256 entries.
std::optional<std::uint32_t> ParseHex(const std::string& text) {
    if (text.size() != 7 || text[0] != '#') {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) {
            return std::nullopt;
        }
        // Each digit moves the earlier ones up four bits, so "#FF8000" ends as 0xFF8000. Six
        // digits fill 24 bits and cannot overflow.
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

} // namespace

std::optional<Palette> Palette::Load(const std::filesystem::path& path, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = path.string() + ": cannot open";
        return std::nullopt;
    }
    // The false argument turns exceptions off: broken JSON comes back as a discarded value, tested
    // below.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.contains("colors") || !doc["colors"].is_array()) {
        *error = path.string() + ": not a palette (needs a \"colors\" array)";
        return std::nullopt;
    }
    Palette palette;
    for (const auto& entry : doc["colors"]) {
        const auto value = entry.is_string() ? ParseHex(entry.get<std::string>()) : std::nullopt;
        // Entries read so far equal the index of the bad one, so the message can use the size.
        if (!value) {
            *error = path.string() + ": colour " + std::to_string(palette.rgb.size()) + " is not #RRGGBB";
            return std::nullopt;
        }
        palette.rgb.push_back(*value);
    }
    // Entry 0 is not counted, so the array needs 28 to 256 entries; an empty one counts as -1 and
    // fails too.
    if (palette.ColourCount() < Colour::Highest || palette.ColourCount() > 255) {
        *error = path.string() + ": needs " + std::to_string(Colour::Highest) +
                 " to 255 colours after the neutral one, has " + std::to_string(palette.ColourCount());
        return std::nullopt;
    }
    return palette;
}

std::array<std::uint32_t, 256> Palette::ToVoxPalette() const {
    std::array<std::uint32_t, 256> out{};
    for (int n = 1; n <= ColourCount(); ++n) {
        const std::uint32_t c = Rgb(n);
        const std::uint32_t r = (c >> 16) & 0xFF;
        const std::uint32_t g = (c >> 8) & 0xFF;
        const std::uint32_t b = c & 0xFF;
        // Red and blue swap places: 0xFF8000 becomes 0xFF0080FF.
        out[static_cast<std::size_t>(n)] = 0xFF000000u | (b << 16) | (g << 8) | r;
    }
    // Unused numbers get a mid grey so an editor does not show them as invisible black.
    for (int n = ColourCount() + 1; n < 256; ++n) {
        out[static_cast<std::size_t>(n)] = 0xFF808080u;
    }
    return out;
}

} // namespace modelgen
