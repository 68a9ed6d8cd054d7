// A depth picture of the marbles drawn so far, kept on the processor, that tells which marbles are certainly hidden.
#pragma once

#include "platform/desktop/MarbleBatches.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace platform {

// Marbles are sifted in the order they are drawn. One that could show is kept and laid into the
// picture: the pixels whose ray surely meets its sphere take its depth (that of the sphere's
// front, which a point writes all over). One is left out when, at every pixel its outline could
// reach, a marble kept before it is nearer by a clear margin. Such a marble could not be the
// nearest anywhere, so leaving it out changes no pixel of the picture: what the depth test would
// have turned away, or what a nearer marble would have covered later, is simply not drawn. The
// saving is the rasteriser's: most of a model's marbles lie behind its surface. The picture is
// held per pixel, with the farthest depth of each tile of 8 x 8 pixels so that a marble behind a
// covered tile is settled without looking at its pixels.
class MarbleOcclusion {
public:
    // An empty picture of a viewport of `size` pixels seen through `projection`. A projection
    // other than a plain symmetric perspective hides nothing.
    void Begin(const glm::mat4& projection, glm::ivec2 size);
    // Appends to `kept` the marbles of `order` (indices into `instances`, whose centres
    // `modelView` takes to camera space and whose radii it scales by `scale`) that could show,
    // in the same order, and lays them into the picture. Marbles of radius 0 draw nothing and
    // are not kept.
    void Sift(const std::vector<MarbleInstance>& instances, const std::vector<std::uint32_t>& order,
              const glm::mat4& modelView, float scale, std::vector<std::uint32_t>& kept);

private:
    struct Rect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // pixels [x0, x1) x [y0, y1)
        bool Empty() const { return x1 <= x0 || y1 <= y0; }
    };

    Rect OutlineOf(glm::vec3 centre, float radius) const;
    bool Hidden(const Rect& rect, float limit);
    void Lay(glm::vec3 centre, float radius, float distance, float depth, const Rect& rect);
    float TileFar(int tile);

    bool on_ = false;
    glm::ivec2 size_{0};
    glm::vec2 lens_{1.0f};   // the projection's x and y scales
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
