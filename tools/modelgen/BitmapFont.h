// The block letters of the alphabet models, drawn as small bitmaps and scaled up with soft corners.
#pragma once

#include <string>
#include <vector>

namespace modelgen {

class BitmapFont {
public:
    // Rows top to bottom, '#' filled; empty when the font has no such letter.
    static const std::vector<std::string>& Glyph(char letter);
    static constexpr int kScale = 3;
    // The glyph scaled up kScale times, smoothing its diagonals and corners so the letter reads
    // round rather than stepped. Result rows are top to bottom.
    static std::vector<std::vector<bool>> Rasterise(char letter);
};

} // namespace modelgen
