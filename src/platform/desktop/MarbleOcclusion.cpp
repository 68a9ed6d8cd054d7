// Sifting marbles against a processor-side depth picture: exact outlines of spheres, surely covered pixel spans.
#include "platform/desktop/MarbleOcclusion.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

constexpr int kTile = 8;
constexpr float kFar = std::numeric_limits<float>::infinity();
// How much nearer (in normalised device depth) a kept marble must be to hide another: many times
// what the two depths can differ by as the card and this code round them, and the depth
// buffer's step.
constexpr float kDepthMargin = 2e-6f;

// A perspective that keeps x and y apart and divides by the camera's z: clip x = a x, clip y =
// b y, clip z = c z + d, clip w = z, a and b positive.
bool PlainPerspective(const glm::mat4& m) {
    return m[1][0] == 0.0f && m[2][0] == 0.0f && m[3][0] == 0.0f && m[0][1] == 0.0f && m[2][1] == 0.0f &&
           m[3][1] == 0.0f && m[0][2] == 0.0f && m[1][2] == 0.0f && m[0][3] == 0.0f && m[1][3] == 0.0f &&
           m[2][3] == 1.0f && m[3][3] == 0.0f && m[0][0] > 0.0f && m[1][1] > 0.0f && m[2][2] != -1.0f;
}

// The range of x / z over a ball (centre x, z; radius r; z > r): where the planes through the eye
// along the other axis touch it.
glm::vec2 TangentRange(float x, float z, float r) {
    const float a = z * z - r * r;
    const float root = r * std::sqrt(x * x + a);
    return {(x * z - root) / a, (x * z + root) / a};
}

glm::vec3 CornerOf(const MarbleBricks::Brick& brick, int corner) {
    return {(corner & 1) != 0 ? brick.hi.x : brick.lo.x, (corner & 2) != 0 ? brick.hi.y : brick.lo.y,
            (corner & 4) != 0 ? brick.hi.z : brick.lo.z};
}

} // namespace

void MarbleOcclusion::Begin(const glm::mat4& projection, glm::ivec2 size, glm::ivec2 rows) {
    on_ = PlainPerspective(projection) && size.x > 0 && size.y > 0;
    if (!on_) return;
    size_ = size;
    from_ = std::clamp(rows.x, 0, size.y);
    to_ = std::clamp(rows.y, from_, size.y);
    lens_ = {projection[0][0], projection[1][1]};
    depthScale_ = projection[2][2];
    depthShift_ = projection[3][2];
    near_ = -depthShift_ / (depthScale_ + 1.0f);
    pixel_ = std::max(2.0f / (static_cast<float>(size.x) * lens_.x), 2.0f / (static_cast<float>(size.y) * lens_.y));
    tilesAcross_ = (size.x + kTile - 1) / kTile;
    const int tiles = tilesAcross_ * ((to_ - from_ + kTile - 1) / kTile);
    depth_.assign(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(to_ - from_), kFar);
    tileFar_.assign(static_cast<std::size_t>(tiles), kFar);
    tileStale_.assign(static_cast<std::size_t>(tiles), 0);
}

void MarbleOcclusion::Sift(const std::vector<Source>& sources) {
    // Every brick of every source, nearest first by its box's nearest corner.
    std::vector<std::pair<float, std::pair<std::uint32_t, std::uint32_t>>> bricks;
    for (std::uint32_t s = 0; s < sources.size(); ++s) {
        const Source& source = sources[s];
        source.kept->assign(source.instances->size(), 0);
        const auto& all = source.bricks->Bricks();
        for (std::uint32_t b = 0; b < all.size(); ++b) {
            float nearest = std::numeric_limits<float>::max();
            for (int corner = 0; corner < 8; ++corner)
                nearest = std::min(nearest, (source.modelView * glm::vec4(CornerOf(all[b], corner), 1.0f)).z);
            bricks.push_back({nearest, {s, b}});
        }
    }
    std::sort(bricks.begin(), bricks.end());
    std::vector<std::pair<glm::vec4, std::uint32_t>> marbles; // camera-space centre and radius, index
    for (const auto& [nearest, at] : bricks) {
        const Source& source = sources[at.first];
        const MarbleBricks::Brick& brick = source.bricks->Bricks()[at.second];
        if (BrickHidden(source, brick)) continue;
        // The brick's marbles nearest first too.
        const auto& members = source.bricks->Members();
        marbles.clear();
        for (std::uint32_t k = brick.first; k < brick.first + brick.count; ++k) {
            const glm::vec4& cr = (*source.instances)[members[k]].centerRadius;
            marbles.push_back(
                {glm::vec4(glm::vec3(source.modelView * glm::vec4(glm::vec3(cr), 1.0f)), cr.w), members[k]});
        }
        std::sort(marbles.begin(), marbles.end(), [](const auto& a, const auto& b) { return a.first.z < b.first.z; });
        for (const auto& [c, i] : marbles)
            (*source.kept)[i] = Keeps(glm::vec3(c), c.w * source.scale) ? 1 : 0;
    }
}

bool MarbleOcclusion::BrickHidden(const Source& source, const MarbleBricks::Brick& brick) {
    if (!on_) return false;
    // The hull of the balls at the box's corners holds every sphere of the brick.
    const float r = brick.radius * source.scale;
    glm::vec2 ulo(std::numeric_limits<float>::max()), uhi(-std::numeric_limits<float>::max());
    glm::vec2 vlo = ulo, vhi = uhi;
    float nearest = std::numeric_limits<float>::max();
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 p(source.modelView * glm::vec4(CornerOf(brick, corner), 1.0f));
        if (p.z - r <= near_ * 1.01f) return false;
        nearest = std::min(nearest, p.z);
        const glm::vec2 u = TangentRange(p.x, p.z, r), v = TangentRange(p.y, p.z, r);
        ulo = glm::min(ulo, u);
        uhi = glm::max(uhi, u);
        vlo = glm::min(vlo, v);
        vhi = glm::max(vhi, v);
    }
    const Rect outline = PixelsOf({ulo.x, uhi.y}, {vlo.x, vhi.y});
    if (outline.Empty()) return true; // wholly off the screen
    // No marble's front is nearer than the nearest corner less the radius.
    return Hidden(outline, depthScale_ + depthShift_ / (nearest - r) - kDepthMargin);
}

bool MarbleOcclusion::Keeps(glm::vec3 c, float r) {
    if (r <= 0.0f) return false;
    // Near the eye or across the near plane: no claim is made about such a marble.
    if (!on_ || c.z - r <= near_ * 1.01f) return true;
    const Rect outline = PixelsOf(TangentRange(c.x, c.z, r), TangentRange(c.y, c.z, r));
    if (outline.Empty()) return false; // wholly off the screen: it draws nothing
    const float d = glm::length(c);
    const float front = depthScale_ + depthShift_ / (c.z * (1.0f - r / d));
    if (Hidden(outline, front - kDepthMargin)) return false;
    Lay(c, r, d, front, outline);
    return true;
}

MarbleOcclusion::Rect MarbleOcclusion::PixelsOf(glm::vec2 u, glm::vec2 v) const {
    // The pixels whose centres (x + 0.5) lie within the range, and those a twentieth of a pixel
    // beyond it, far more than the rounding on either side.
    const glm::vec2 size(size_);
    const auto first = [](float at, float pixels) {
        return static_cast<int>(std::floor((at * 0.5f + 0.5f) * pixels - 0.55f));
    };
    const auto last = [](float at, float pixels) {
        return static_cast<int>(std::floor((at * 0.5f + 0.5f) * pixels - 0.45f));
    };
    Rect rect;
    rect.x0 = std::max(first(u.x * lens_.x, size.x), 0);
    rect.x1 = std::min(last(u.y * lens_.x, size.x) + 1, size_.x);
    rect.y0 = std::max(first(v.x * lens_.y, size.y), from_);
    rect.y1 = std::min(last(v.y * lens_.y, size.y) + 1, to_);
    return rect;
}

float* MarbleOcclusion::Row(int y) {
    return depth_.data() + static_cast<std::size_t>(y - from_) * static_cast<std::size_t>(size_.x);
}

float MarbleOcclusion::TileFar(int tile) {
    const auto t = static_cast<std::size_t>(tile);
    if (tileStale_[t] == 0) return tileFar_[t];
    const int x0 = (tile % tilesAcross_) * kTile, y0 = from_ + (tile / tilesAcross_) * kTile;
    const int x1 = std::min(x0 + kTile, size_.x), y1 = std::min(y0 + kTile, to_);
    float far = 0.0f;
    for (int y = y0; y < y1; ++y) {
        const float* row = Row(y);
        for (int x = x0; x < x1; ++x)
            far = std::max(far, row[x]);
    }
    tileFar_[t] = far;
    tileStale_[t] = 0;
    return far;
}

bool MarbleOcclusion::Hidden(const Rect& rect, float limit) {
    for (int ty = (rect.y0 - from_) / kTile; ty <= (rect.y1 - 1 - from_) / kTile; ++ty)
        for (int tx = rect.x0 / kTile; tx <= (rect.x1 - 1) / kTile; ++tx) {
            if (TileFar(ty * tilesAcross_ + tx) < limit) continue;
            const int x0 = std::max(rect.x0, tx * kTile), x1 = std::min(rect.x1, tx * kTile + kTile);
            const int y0 = std::max(rect.y0, from_ + ty * kTile), y1 = std::min(rect.y1, from_ + ty * kTile + kTile);
            for (int y = y0; y < y1; ++y) {
                const float* row = Row(y);
                for (int x = x0; x < x1; ++x)
                    if (row[x] >= limit) return false;
            }
        }
    return true;
}

void MarbleOcclusion::Lay(glm::vec3 c, float r, float d, float depth, const Rect& rect) {
    // A slightly smaller sphere, so that every pixel whose ray meets it surely meets the marble
    // as the card tests it, rounding included.
    const float inner = r - (0.1f * pixel_ * d + 1e-6f * d * d / r);
    if (inner <= 0.0f) return;
    const float reach = d * d - inner * inner;
    const float a = c.x * c.x - reach; // the ray (u, v, 1) meets it where a u^2 + b u + e >= 0
    if (a >= 0.0f) return;
    const glm::vec2 size(size_);
    // Rows' v and columns' pixel positions are linear: v = vFirst + y vStep, x = u uScale + uShift.
    const float vStep = 2.0f / (size.y * lens_.y);
    const float vFirst = (1.0f / size.y - 1.0f) / lens_.y;
    const float half = 0.5f / a;
    const float uScale = lens_.x * 0.5f * size.x, uShift = 0.5f * size.x;
    for (int y = rect.y0; y < rect.y1; ++y) {
        const float v = vFirst + static_cast<float>(y) * vStep;
        const float k = c.y * v + c.z;
        const float b = 2.0f * c.x * k;
        const float e = k * k - reach * (v * v + 1.0f);
        const float disc = b * b - 4.0f * a * e;
        if (disc < 0.0f) continue;
        const float root = std::sqrt(disc);
        // a < 0: (-b + root) / 2a is the smaller end.
        const float p0 = (-b + root) * half * uScale + uShift;
        const float p1 = (-b - root) * half * uScale + uShift;
        // Pixel centres x + 0.5 within [p0, p1], a hundredth of a pixel in from either end (a
        // whole pixel further where the conversion rounds towards zero on the wrong side).
        const int x0 = std::max(static_cast<int>(p0 + 0.51f), rect.x0);
        const int x1 = std::min(static_cast<int>(p1 + 0.49f), rect.x1);
        float* row = Row(y);
        for (int x = x0; x < x1; ++x)
            row[x] = std::min(row[x], depth);
    }
    for (int ty = (rect.y0 - from_) / kTile; ty <= (rect.y1 - 1 - from_) / kTile; ++ty)
        for (int tx = rect.x0 / kTile; tx <= (rect.x1 - 1) / kTile; ++tx)
            tileStale_[static_cast<std::size_t>(ty * tilesAcross_ + tx)] = 1;
}

} // namespace platform
