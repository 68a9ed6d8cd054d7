// A depth picture of the marbles drawn so far, kept on the processor, that tells which marbles are certainly hidden.
#pragma once

#include "platform/desktop/MarbleBatches.h"
#include "platform/desktop/MarbleBricks.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Marbles are sifted brick by brick (MarbleBricks), the nearest brick first, whatever the order
// they are drawn in, so that the marbles that hide others are mostly laid before those they
// hide. A brick whose box, at its nearest depth, is hidden everywhere it could reach on the
// screen is left out whole; otherwise each of its marbles is sifted. A marble that could show is
// kept and laid into the picture: the pixels whose ray surely meets its sphere take its depth
// (that of the sphere's front, which a point writes all over). One is left out when, at every
// pixel its outline could reach, a marble kept before it is nearer by a clear margin. Such a
// marble could not be the nearest anywhere, so leaving it out changes no pixel of the picture:
// what the depth test would have turned away, or what a nearer marble would have covered later,
// is simply not drawn. The saving is the rasteriser's: most of a model's marbles lie behind its
// surface. The picture is held per pixel, with the farthest depth of each tile of 8 x 8 pixels so
// that what lies behind a covered tile is settled without looking at its pixels.
class MarbleOcclusion {
public:
    // An empty picture of the rows [rows.x, rows.y) of a viewport of `size` pixels seen through
    // `projection`: a marble is kept when it could show in those rows. Pictures of different
    // rows are independent, so they can be sifted side by side, and a marble is drawn when any
    // keeps it. A projection other than a plain symmetric perspective hides nothing.
    void Begin(const glm::mat4& projection, glm::ivec2 size, glm::ivec2 rows);
    // A group's marbles, in bricks made from `instances`, whose centres `modelView` takes to
    // camera space and whose radii it scales by `scale`. `kept` gets a flag per instance: whether
    // the marble could show. Marbles of radius 0 draw nothing and are not kept.
    struct Source {
        const std::vector<MarbleInstance>* instances = nullptr;
        const MarbleBricks* bricks = nullptr;
        glm::mat4 modelView{1.0f};
        float scale = 1.0f;
        std::vector<std::uint8_t>* kept = nullptr;
    };
    // Sifts the marbles of every source, laying those kept into the picture.
    void Sift(const std::vector<Source>& sources);

private:
    struct Rect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // pixels [x0, x1) x [y0, y1)
        bool Empty() const { return x1 <= x0 || y1 <= y0; }
    };

    bool Keeps(glm::vec3 centre, float radius);
    bool BrickHidden(const Source& source, const MarbleBricks::Brick& brick);
    Rect PixelsOf(glm::vec2 u, glm::vec2 v) const;
    bool Hidden(const Rect& rect, float limit);
    void Lay(glm::vec3 centre, float radius, float distance, float depth, const Rect& rect);
    float TileFar(int tile);
    float* Row(int y);

    bool on_ = false;
    glm::ivec2 size_{0};
    int from_ = 0; // the rows pictured
    int to_ = 0;
    glm::vec2 lens_{1.0f};    // the projection's x and y scales
    float depthScale_ = 0.0f; // depth = depthScale_ + depthShift_ / z
    float depthShift_ = 0.0f;
    float near_ = 0.0f;
    float pixel_ = 0.0f; // the largest side of a pixel, in units of x / z
    int tilesAcross_ = 0;
    std::vector<float> depth_;
    std::vector<float> tileFar_;
    std::vector<std::uint8_t> tileStale_;
};

} // namespace platform
