// Letters extruded from the bitmap font, banded front faces over a darker rim.
#include "LetterModels.h"

#include "BitmapFont.h"
#include "Palette.h"

namespace modelgen {

namespace {

constexpr int kDepth = 7;
constexpr int kMargin = 1;

// The first filled cell of its row seen from the left, or of its column seen from above.
bool OuterTopLeft(const VoxelGrid& grid, glm::ivec3 p) {
    bool firstInRow = true;
    for (int x = 0; x < p.x; ++x)
        firstInRow = firstInRow && grid.At({x, p.y, p.z}) == 0;
    bool firstInColumn = true;
    for (int z = p.z + 1; z < grid.Size().z; ++z)
        firstInColumn = firstInColumn && grid.At({p.x, p.y, z}) == 0;
    return firstInRow || firstInColumn;
}

} // namespace

BuiltModel LetterModels::Letter(char letter, const std::vector<std::uint8_t>& bands, std::uint8_t rim,
                                std::uint8_t shine) {
    const auto bitmap = BitmapFont::Rasterise(letter);
    const int height = static_cast<int>(bitmap.size());
    const int width = static_cast<int>(bitmap.front().size());
    VoxelGrid grid({width + 2 * kMargin, kDepth + 2 * kMargin, height});
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            if (!bitmap[row][col]) continue;
            grid.Box({col + kMargin, kMargin, height - 1 - row},
                     {col + kMargin, kMargin + kDepth - 1, height - 1 - row}, rim);
        }
    }
    const int bandHeight = (height + static_cast<int>(bands.size()) - 1) / static_cast<int>(bands.size());
    grid.Map([&](glm::ivec3 p, std::uint8_t colour) {
        if (p.y != kMargin) return colour;
        // A glint along the letter's outer top-left contour catches the eye from the front.
        if (OuterTopLeft(grid, p) && p.x < kMargin + width / 2 && p.z > height / 2) return shine;
        return bands[static_cast<std::size_t>(p.z / bandHeight)];
    });
    std::vector<int> cuts;
    for (int k = 1; k < static_cast<int>(bands.size()); ++k)
        cuts.push_back(k * bandHeight);
    return {std::move(grid), cuts};
}

BuiltModel LetterModels::A() {
    return Letter('A', {Colour::Red, Colour::Coral, Colour::Orange, Colour::Yellow, Colour::PaleYellow},
                  Colour::DarkRed, Colour::White);
}

BuiltModel LetterModels::B() {
    return Letter('B', {Colour::Purple, Colour::Blue, Colour::Teal, Colour::SkyBlue, Colour::Mint}, Colour::Navy,
                  Colour::White);
}

BuiltModel LetterModels::C() {
    return Letter('C', {Colour::Teal, Colour::Green, Colour::Lime, Colour::Yellow, Colour::PaleYellow},
                  Colour::DarkGreen, Colour::White);
}

} // namespace modelgen
