// Glyph bitmaps and the corner-softening scale-up used for the letter models.
#include "BitmapFont.h"

#include <array>
#include <map>

namespace modelgen {

namespace {

// clang-format off
const std::map<char, std::vector<std::string>>& Glyphs() {
    // Holds letter drawings as rows of text and turns one into a grid of booleans three times as
    // large each way. Rasterise fetches the drawing through Glyph and asks Scale3x for nine
    // sub-cells per drawn cell, which reads the neighbours through Filled. The map is built on
    // first use and stays constant, so references into it remain valid.
    static const std::map<char, std::vector<std::string>> glyphs = {
        {'A', {"....##....",
               "...####...",
               "...####...",
               "..###.##..",
               "..##..##..",
               ".##....##.",
               ".########.",
               "##########",
               "##......##",
               "##......##",
               "##......##"}},
        {'B', {"#######..",
               "########.",
               "##....##.",
               "##...###.",
               "#######..",
               "########.",
               "##....###",
               "##.....##",
               "##....###",
               "#########",
               "########."}},
        {'C', {"...#####.",
               ".########",
               "###....##",
               "##.......",
               "##.......",
               "##.......",
               "##.......",
               "##.......",
               "###....##",
               ".########",
               "...#####."}},
    };
    return glyphs;
}
// clang-format on

bool Filled(const std::vector<std::string>& g, int row, int col) {
    // The row is tested before g[row] is touched. Cells beyond the drawing count as empty, so
    // Scale3x may look past an edge.
    if (row < 0 || col < 0 || row >= static_cast<int>(g.size()) || col >= static_cast<int>(g[row].size())) return false;
    return g[row][col] == '#';
}

// Scale3x (the AdvMAME3x pixel-art scaler): each cell becomes 3x3 sub-cells that follow the
// diagonals of its neighbourhood, so slanted strokes come out smooth instead of stepped.
std::array<bool, 9> Scale3x(const std::vector<std::string>& g, int row, int col) {
    const bool a = Filled(g, row - 1, col - 1), b = Filled(g, row - 1, col), c = Filled(g, row - 1, col + 1);
    const bool d = Filled(g, row, col - 1), e = Filled(g, row, col), f = Filled(g, row, col + 1);
    const bool gg = Filled(g, row + 1, col - 1), h = Filled(g, row + 1, col), i = Filled(g, row + 1, col + 1);
    // Each flag marks a corner whose two sides agree while differing from the sides opposite. For
    // the empty cell at row 0, column 3 of 'A', right and below are filled, left and above are
    // empty: db and hf hold, and only the bottom-right sub-cell becomes filled, which softens the
    // step.
    const bool db = d == b && d != h && b != f;
    const bool bf = b == f && b != d && f != h;
    const bool dh = d == h && d != b && h != f;
    const bool hf = h == f && d != h && b != f;
    // Sub-cells in reading order, top-left to bottom-right.
    // clang-format off
    return {db ? d : e,
            (db && e != c) || (bf && e != a) ? b : e,
            bf ? f : e,
            (db && e != gg) || (dh && e != a) ? d : e,
            e,
            (bf && e != i) || (hf && e != c) ? f : e,
            dh ? d : e,
            (dh && e != i) || (hf && e != gg) ? h : e,
            hf ? f : e};
    // clang-format on
}

} // namespace

// An unknown letter yields one shared empty drawing, so Rasterise returns no rows for it.
const std::vector<std::string>& BitmapFont::Glyph(char letter) {
    static const std::vector<std::string> none;
    const auto it = Glyphs().find(letter);
    return it == Glyphs().end() ? none : it->second;
}

std::vector<std::vector<bool>> BitmapFont::Rasterise(char letter) {
    const auto& g = Glyph(letter);
    std::vector<std::vector<bool>> out;
    for (int row = 0; row < static_cast<int>(g.size()); ++row) {
        for (int i = 0; i < kScale; ++i) {
            auto& line = out.emplace_back();
            for (int col = 0; col < static_cast<int>(g[row].size()); ++col) {
                // Output line i takes sub-cells i * 3 to i * 3 + 2 of each cell, so the 'A' of 11
                // rows by 10 columns becomes 33 rows of 30.
                const auto sub = Scale3x(g, row, col);
                for (int j = 0; j < kScale; ++j)
                    line.push_back(sub[static_cast<std::size_t>(i * kScale + j)]);
            }
        }
    }
    return out;
}

} // namespace modelgen
