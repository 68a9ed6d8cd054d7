// A picture as voxels: downscaled, its colours reduced in CIELAB, one marble per pixel, a few deep.
#pragma once

#include "catalogue/OwnModelImporter.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace mt {

class PictureVoxels {
public:
    static constexpr long long kMaxPixels = 40'000'000;

    struct Image {
        int width = 0, height = 0;
        std::vector<std::uint32_t> argb; // row 0 at the top, 0xAARRGGBB
    };

    // Decodes PNG or JPEG (and whatever else the image reader knows); false with error set otherwise.
    static bool Decode(std::span<const std::uint8_t> bytes, Image& image, std::string& error);
    // Area-averaged to at most `longSide` pixels on the long side; a pixel is kept when at least
    // half of what it covers is opaque, and its colour is the opaque part's mean.
    static Image Downscale(const Image& image, int longSide);
    // k-means in CIELAB from spread-out seeds, so the same picture always gives the same colours;
    // no dithering: each pixel takes its nearest centre. Transparent pixels stay transparent.
    static void Quantise(Image& image, int colours);
    // One voxel per opaque pixel per depth step; y counts rows from the bottom.
    static std::vector<SourceVoxel> Extrude(const Image& image, int depth);
};

} // namespace mt
