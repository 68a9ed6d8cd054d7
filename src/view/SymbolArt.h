// One distinct shape per colour number, painted once into a small sprite: what the colour-blind aid draws on buckets
// and lit marbles.
#pragma once

#include "engine/render/Sprite.h"

namespace mt {

// Fourteen outlines (disc, square, triangle, diamond, star, cross, hexagon, ...) filled solid for
// numbers 0 to 13 and hollow for 14 to 27, so the 28 numbers a palette holds each get their own;
// further numbers repeat the cycle. White with a dark rim, so a shape reads on any colour.
class SymbolArt {
public:
    static constexpr int kDistinct = 28;
    static constexpr int kSide = 64; // pixels

    static engine::SpriteRef Symbol(int number);
    // Which of the kDistinct shapes a number gets.
    static int ShapeOf(int number);
};

} // namespace mt
