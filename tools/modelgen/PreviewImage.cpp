// Software rendering of voxel previews: an orthographic front view beside an oblique cube view.
#include "PreviewImage.h"

#include <glm/common.hpp>
#include <glm/vector_relational.hpp>

#include <stb/stb_image_write.h>

#include <algorithm>
#include <climits>

namespace modelgen {

namespace {

// Draws all parts of a model as one picture. Write joins the parts into a single list and measures
// it; the resulting bounds size the image and shift both views so that the lowest corner is at
// zero. DrawFront and DrawCubes then paint side by side into the same Image, which is saved as a
// PNG at the end.
constexpr int kFrontScale = 8;
constexpr int kCubeScale = 8;
constexpr int kGap = 16;

struct Image {
    int width;
    int height;
    std::vector<std::uint8_t> rgb;

    Image(int w, int h) : width(w), height(h), rgb(static_cast<std::size_t>(w * h * 3), 150) {}

    void Put(int x, int y, std::uint32_t colour, float shade) {
        // Pixels outside the picture are dropped, which keeps the index below within the buffer.
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        std::uint8_t* p = &rgb[static_cast<std::size_t>((y * width + x) * 3)];
        p[0] = static_cast<std::uint8_t>(((colour >> 16) & 0xFF) * shade);
        p[1] = static_cast<std::uint8_t>(((colour >> 8) & 0xFF) * shade);
        p[2] = static_cast<std::uint8_t>((colour & 0xFF) * shade);
    }
};

struct Bounds {
    // The limits start inside out so that the first marble sets both. An empty list would leave
    // them that way, which is why Write returns before measuring one.
    glm::ivec3 lo{INT_MAX};
    glm::ivec3 hi{INT_MIN};
};

Bounds Measure(const std::vector<PlacedMarble>& marbles) {
    Bounds b;
    for (const PlacedMarble& m : marbles) {
        b.lo = glm::min(b.lo, m.position);
        b.hi = glm::max(b.hi, m.position);
    }
    return b;
}

// Looking along +y: the marble with the smallest y wins each (x, z); deeper ones are darker.
void DrawFront(Image& image, const std::vector<PlacedMarble>& marbles, const Bounds& b, const Palette& palette) {
    // Both ends are inclusive, hence the 1: cells 2 to 5 span 4.
    const glm::ivec3 extent = b.hi - b.lo + 1;
    std::vector<int> depth(static_cast<std::size_t>(extent.x * extent.z), INT_MAX);
    std::vector<std::uint8_t> colour(depth.size(), 0);
    for (const PlacedMarble& m : marbles) {
        const glm::ivec3 p = m.position - b.lo;
        const std::size_t i = static_cast<std::size_t>(p.z * extent.x + p.x);
        if (p.y < depth[i]) {
            depth[i] = p.y;
            colour[i] = m.colour;
        }
    }
    for (int z = 0; z < extent.z; ++z) {
        for (int x = 0; x < extent.x; ++x) {
            const std::size_t i = static_cast<std::size_t>(z * extent.x + x);
            // Zero marks a column of sight that no marble fills, so this view relies on marbles
            // never having colour 0.
            if (colour[i] == 0) continue;
            // Each cell of depth costs 4% of brightness: depth 5 gives 0.8, and from depth 14 on
            // the floor of 0.45 holds.
            const float shade = std::max(0.45f, 1.0f - 0.04f * static_cast<float>(depth[i]));
            for (int py = 0; py < kFrontScale; ++py) {
                for (int px = 0; px < kFrontScale; ++px) {
                    image.Put(kGap + x * kFrontScale + px, kGap + (extent.z - 1 - z) * kFrontScale + py,
                              palette.Rgb(colour[i]), shade);
                }
            }
        }
    }
}

// Cabinet projection: depth recedes up and to the right by half a cube; painter's order.
void DrawCubes(Image& image, std::vector<PlacedMarble> marbles, const Bounds& b, int left, const Palette& palette) {
    // Far cubes come first, then low before high and left before right, so each cube covers the
    // faces its nearer, upper and right neighbours hide. The list is a copy, so the caller's order
    // survives.
    std::sort(marbles.begin(), marbles.end(), [](const PlacedMarble& l, const PlacedMarble& r) {
        if (l.position.y != r.position.y) return l.position.y > r.position.y;
        if (l.position.z != r.position.z) return l.position.z < r.position.z;
        return l.position.x < r.position.x;
    });
    const glm::ivec3 extent = b.hi - b.lo + 1;
    const int half = kCubeScale / 2;
    // The extra cube of height makes up for the half lost when an odd depth is halved. With 10
    // high and 5 deep, baseY is 120 and the topmost pixel row is 20, still below the gap.
    const int baseY = kGap + (extent.z + extent.y / 2 + 1) * kCubeScale;
    for (const PlacedMarble& m : marbles) {
        const glm::ivec3 p = m.position - b.lo;
        // A marble at (2, 1, 3) lands 20 pixels right of left and 28 above baseY.
        const int sx = left + p.x * kCubeScale + p.y * half;
        const int sy = baseY - p.z * kCubeScale - p.y * half;
        const std::uint32_t c = palette.Rgb(m.colour);
        // Each step of k moves one pixel right and up, which slants the top and right faces.
        for (int k = 0; k < half; ++k) {
            for (int i = 0; i < kCubeScale; ++i) {
                image.Put(sx + i + k + 1, sy - kCubeScale - k - 1, c, 1.0f); // top face
                image.Put(sx + kCubeScale + k, sy - i - k - 1, c, 0.62f);    // right face
            }
        }
        for (int j = 0; j < kCubeScale; ++j) {
            for (int i = 0; i < kCubeScale; ++i)
                image.Put(sx + i, sy - 1 - j, c, i == 0 || j == 0 ? 0.7f : 0.85f);
        }
    }
}

} // namespace

bool PreviewImage::Write(const std::filesystem::path& file, const std::vector<std::vector<PlacedMarble>>& parts,
                         const Palette& palette) {
    std::vector<PlacedMarble> marbles;
    for (const auto& part : parts)
        marbles.insert(marbles.end(), part.begin(), part.end());
    if (marbles.empty()) return false;
    const Bounds b = Measure(marbles);
    const glm::ivec3 extent = b.hi - b.lo + 1;
    const int frontWidth = extent.x * kFrontScale;
    const int cubeWidth = (extent.x + extent.y / 2 + 2) * kCubeScale;
    const int height = std::max(extent.z * kFrontScale, (extent.z + extent.y / 2 + 2) * kCubeScale) + 2 * kGap;
    // The three gaps are the left margin, the space between the views and the right margin.
    Image image(frontWidth + cubeWidth + 3 * kGap, height);
    DrawFront(image, marbles, b, palette);
    DrawCubes(image, marbles, b, frontWidth + 2 * kGap, palette);
    return stbi_write_png(file.string().c_str(), image.width, image.height, 3, image.rgb.data(), image.width * 3) != 0;
}

} // namespace modelgen
