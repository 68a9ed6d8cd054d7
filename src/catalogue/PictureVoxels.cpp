// Picture decoding (stb_image), downscaling, colour quantisation and extrusion.
#include "catalogue/PictureVoxels.h"

#include "catalogue/CieLab.h"

#include <stb_image.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace mt {

namespace {

// Turns a picture's bytes into voxels by way of a plain Image of 0xAARRGGBB pixels. Decode fills
// the Image, Downscale averages it into a smaller one, Quantise cuts its colours in place, and
// Extrude emits voxels for what is not transparent. The functions share no state, so the caller
// passes the Image from one to the next. Quantise and Extrude treat any non-zero alpha as opaque;
// a picture that Downscale shrank holds only alpha 0 or 255.
bool Opaque(std::uint32_t argb) { return (argb >> 24) != 0; }

// Running total for one target pixel: sum is colour times alpha, weight the sum of alphas from 0
// to 1, covered the number of source pixels.
struct Mean {
    glm::dvec3 sum{0.0};
    double weight = 0.0;
    double covered = 0.0;
};

} // namespace

bool PictureVoxels::Decode(std::span<const std::uint8_t> bytes, Image& image, std::string& error) {
    // The decoder takes its length as an int, so a longer buffer has to be refused before the
    // casts below.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error = "the picture file is too big to read";
        return false;
    }
    int w = 0, h = 0, channels = 0;
    // Its size first: a picture whose pixels would not fit in memory is refused, not decoded.
    if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels) != 0 &&
        static_cast<long long>(w) * h > kMaxPixels) {
        error = "the picture is " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than the " +
                std::to_string(kMaxPixels / 1000000) + " million a picture may have";
        return false;
    }
    // The final 4 asks for RGBA whatever the file holds, so the loop below can step four bytes per
    // pixel; channels still receives the file's own count.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (pixels == nullptr) {
        error = std::string("not a picture that can be read (") + stbi_failure_reason() + ")";
        return false;
    }
    // The image is written only from here on, so a failed decode leaves the caller's image as it
    // was.
    image.width = w;
    image.height = h;
    image.argb.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (std::size_t i = 0; i < image.argb.size(); ++i) {
        const stbi_uc* p = pixels + 4 * i;
        image.argb[i] = std::uint32_t(p[3]) << 24 | std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
    }
    stbi_image_free(pixels);
    return true;
}

PictureVoxels::Image PictureVoxels::Downscale(const Image& image, int longSide) {
    const int longest = std::max(image.width, image.height);
    if (longest <= longSide) return image;
    const double scale = static_cast<double>(longSide) / longest;
    Image out;
    // Rounding can reach 0 on thin pictures: 1000 x 3 at a long side of 100 gives a height of 0.3,
    // raised to 1.
    out.width = std::max(1, static_cast<int>(std::lround(image.width * scale)));
    out.height = std::max(1, static_cast<int>(std::lround(image.height * scale)));
    std::vector<Mean> cells(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // Integer division spreads the source evenly: 10 columns into 4 go 0-2, 3-4, 5-7 and
            // 8-9.
            const int cx = std::min(out.width - 1, x * out.width / image.width);
            const int cy = std::min(out.height - 1, y * out.height / image.height);
            Mean& cell = cells[static_cast<std::size_t>(cy * out.width + cx)];
            const std::uint32_t p = image.argb[static_cast<std::size_t>(y * image.width + x)];
            const double alpha = static_cast<double>(p >> 24) / 255.0;
            cell.covered += 1.0;
            cell.weight += alpha;
            // Weighting by alpha keeps the hidden colour of transparent pixels out of the mean.
            cell.sum += alpha * glm::dvec3((p >> 16) & 0xFFu, (p >> 8) & 0xFFu, p & 0xFFu);
        }
    out.argb.resize(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Mean& cell = cells[i];
        // With four source pixels, two opaque ones give 2 * 2 < 4, which is false, so the pixel is
        // kept; one opaque gives 2 < 4 and it stays 0, transparent. The second test guards the
        // division.
        if (cell.weight * 2.0 < cell.covered || cell.weight <= 0.0) continue;
        const glm::dvec3 c = cell.sum / cell.weight;
        out.argb[i] = 0xFF000000u | std::uint32_t(std::lround(c.r)) << 16 | std::uint32_t(std::lround(c.g)) << 8 |
                      std::uint32_t(std::lround(c.b));
    }
    return out;
}

void PictureVoxels::Quantise(Image& image, int colours) {
    // labs and where run in parallel: labs[i] is the colour of pixel where[i], so transparent
    // pixels take no part.
    std::vector<glm::vec3> labs;
    std::vector<std::size_t> where;
    for (std::size_t i = 0; i < image.argb.size(); ++i)
        if (Opaque(image.argb[i])) {
            labs.push_back(CieLab::FromRgb(image.argb[i] & 0xFFFFFFu));
            where.push_back(i);
        }
    if (labs.empty()) return;
    // Seeds: the first opaque pixel, then each time the pixel farthest from every seed so far.
    std::vector<glm::vec3> centres{labs.front()};
    std::vector<float> nearest(labs.size(), std::numeric_limits<float>::max());
    while (static_cast<int>(centres.size()) < colours) {
        std::size_t far = 0;
        for (std::size_t i = 0; i < labs.size(); ++i) {
            // Only the newest centre needs comparing, as nearest already holds the minimum over
            // the earlier ones.
            nearest[i] = std::min(nearest[i], CieLab::DeltaE(labs[i], centres.back()));
            if (nearest[i] > nearest[far]) far = i;
        }
        if (nearest[far] <= 0.0f) break; // fewer distinct colours than asked for
        centres.push_back(labs[far]);
    }
    std::vector<int> label(labs.size(), 0);
    // The number of rounds is fixed, so the work is bounded even if the centres are still moving.
    for (int round = 0; round < 12; ++round) {
        for (std::size_t i = 0; i < labs.size(); ++i) {
            float best = std::numeric_limits<float>::max();
            for (std::size_t c = 0; c < centres.size(); ++c)
                if (const float d = CieLab::DeltaE(labs[i], centres[c]); d < best) {
                    best = d;
                    label[i] = static_cast<int>(c);
                }
        }
        std::vector<glm::vec3> sums(centres.size(), glm::vec3(0.0f));
        std::vector<int> counts(centres.size(), 0);
        for (std::size_t i = 0; i < labs.size(); ++i) {
            sums[static_cast<std::size_t>(label[i])] += labs[i];
            ++counts[static_cast<std::size_t>(label[i])];
        }
        // A centre that lost all its pixels stays where it was, which avoids dividing by zero.
        for (std::size_t c = 0; c < centres.size(); ++c)
            if (counts[c] > 0) centres[c] = sums[c] / static_cast<float>(counts[c]);
    }
    // Labels come from the last assignment and centres from the averaging after it, so each pixel
    // gets its group's mean; partial alpha becomes full.
    for (std::size_t i = 0; i < labs.size(); ++i)
        image.argb[where[i]] = 0xFF000000u | CieLab::ToRgb(centres[static_cast<std::size_t>(label[i])]);
}

std::vector<SourceVoxel> PictureVoxels::Extrude(const Image& image, int depth) {
    std::vector<SourceVoxel> voxels;
    // Rows are flipped because voxel y grows upwards: at height 3, row 0 gets y = 2 and row 2 gets
    // y = 0. A depth of 0 or less gives no voxels.
    for (int row = 0; row < image.height; ++row)
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t p = image.argb[static_cast<std::size_t>(row * image.width + x)];
            if (!Opaque(p)) continue;
            for (int z = 0; z < depth; ++z)
                voxels.push_back({{x, image.height - 1 - row, z}, p & 0xFFFFFFu, 0});
        }
    return voxels;
}

} // namespace mt
