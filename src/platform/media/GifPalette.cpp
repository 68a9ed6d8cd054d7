// Median-cut colour table from sample pictures and the nearest-entry table.
#include "platform/media/GifPalette.h"

#include <gif_lib.h>

#include <algorithm>
#include <limits>

namespace platform {

GifPalette GifPalette::FromSamples(const std::vector<const std::vector<std::uint8_t>*>& samples) {
    std::vector<GifByteType> r, g, b;
    for (const std::vector<std::uint8_t>* rgba : samples)
        for (std::size_t i = 0; i + 3 < rgba->size(); i += 4) {
            r.push_back((*rgba)[i]);
            g.push_back((*rgba)[i + 1]);
            b.push_back((*rgba)[i + 2]);
        }
    GifPalette palette;
    if (r.empty()) r = g = b = {0};
    std::vector<GifByteType> out(r.size());
    std::array<GifColorType, kEntries> map{};
    int size = kEntries - 1;
    if (GifQuantizeBuffer(static_cast<unsigned>(r.size()), 1, &size, r.data(), g.data(), b.data(), out.data(),
                          map.data()) != GIF_OK)
        size = 0;
    palette.size_ = std::max(size, 1);
    for (int i = 0; i < palette.size_; ++i)
        palette.colors_[static_cast<std::size_t>(i)] = {map[static_cast<std::size_t>(i)].Red,
                                                        map[static_cast<std::size_t>(i)].Green,
                                                        map[static_cast<std::size_t>(i)].Blue};
    palette.BuildLookup();
    return palette;
}

void GifPalette::BuildLookup() {
    lookup_.assign(32 * 32 * 32, 0);
    for (int key = 0; key < 32 * 32 * 32; ++key) {
        const int r = ((key >> 10) & 31) * 8 + 4, g = ((key >> 5) & 31) * 8 + 4, b = (key & 31) * 8 + 4;
        int best = 0;
        int bestDistance = std::numeric_limits<int>::max();
        for (int i = 0; i < size_; ++i) {
            const auto& c = colors_[static_cast<std::size_t>(i)];
            const int dr = r - c[0], dg = g - c[1], db = b - c[2];
            const int distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db; // green counts most to the eye
            if (distance < bestDistance) {
                bestDistance = distance;
                best = i;
            }
        }
        lookup_[static_cast<std::size_t>(key)] = static_cast<std::uint8_t>(best);
    }
}

} // namespace platform
