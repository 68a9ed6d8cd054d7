// The colour numbers' looks, read from content/palette.json: one material per number and the two uncoloured looks.
#pragma once

#include "engine/render/Material.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mt {

struct PaletteLoadResult;

// File shape: {"colors": ["#RRGGBB", ...], "white_default": "#RRGGBB", "black_default": "#RRGGBB"}.
// colors[n] is colour number n; entry 0 is the neutral look every marble shows once prepared.
class Palette {
public:
    // A marble reads its number from characters 1 and 2 of its material's name, so two digits
    // are all a number can have.
    static constexpr int kMaxColours = 100;
    static constexpr std::size_t kMaxFileBytes = 64 * 1024; // a hundred short colour entries
    static constexpr const char* kWhiteName = "WhiteDefault";
    static constexpr const char* kBlackName = "BlackDefault";

    static PaletteLoadResult Load(const std::filesystem::path& file);
    // `source` names the text in error messages (the file's path).
    static PaletteLoadResult Parse(std::string_view text, const std::string& source);

    // Only the neutral look and the two uncoloured looks: stands in for a palette file that
    // cannot be read, so nothing that needs the materials asset breaks. It colours nothing, so
    // no model passes its palette check against it.
    static Palette Uncoloured();

    // "M" followed by the number in two digits: "M07".
    static std::string MaterialName(int number);

    std::vector<engine::MaterialRef> listMaterials; // entry n is named MaterialName(n)
    engine::MaterialRef MaterialWhiteDefault;
    engine::MaterialRef MaterialBlackDefault;

    int Count() const { return static_cast<int>(listMaterials.size()); }
};

// Either a palette, or what is wrong with the file and where.
struct PaletteLoadResult {
    std::optional<Palette> palette;
    std::string error;
};

} // namespace mt
