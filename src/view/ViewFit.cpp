// Framing a box of the model in an area of the screen, and zooming about a point of it.
#include "view/ViewFit.h"

#include "engine/scene/Transform.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace mt {

namespace {

// Finds where a pitched camera must stand for a box to fit an area of the screen, and how far to
// shift it in a zoom. Screen points become coordinates from -1 to 1, and corners are taken in
// camera axes with z pointing away from the eye, so both can be compared directly. Frame searches
// for the smallest depth that fits.
constexpr float kNearest = 0.35f; // just beyond the camera's near plane
constexpr float kFarthest = 1000.0f;
constexpr int kSearchSteps = 48;

glm::vec2 Ndc(glm::vec2 pixel, glm::vec2 screen) { return pixel / screen * 2.0f - 1.0f; }

std::array<glm::vec3, 8> Corners(const ViewFit::Box& box) {
    std::array<glm::vec3, 8> corners;
    for (int i = 0; i < 8; ++i)
        corners[static_cast<std::size_t>(i)] = {(i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                                                (i & 4) ? box.max.z : box.min.z};
    return corners;
}

} // namespace

ViewFit::Pose ViewFit::Frame(glm::vec3 focus, const Box& fit, float pitch, float fieldOfView, glm::vec2 screen,
                             const engine::UIRect& area) {
    const glm::vec2 pixels = glm::max(screen, glm::vec2(1.0f));
    const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float aspect = pixels.x / pixels.y;
    const glm::vec2 lo = Ndc(area.min, pixels), hi = Ndc(area.Max(), pixels);
    const glm::vec2 centre = (lo + hi) * 0.5f;
    const glm::quat q = engine::Transform::FromEuler({pitch, 0.0f, 0.0f});
    const glm::quat toCamera = glm::inverse(q);

    // Corners in camera axes, relative to the focus; the camera then stands at depth d behind
    // the focus, shifted so that the focus is seen at the area's centre.
    std::array<glm::vec3, 8> corners = Corners(fit);
    float nearest = kNearest;
    for (glm::vec3& c : corners) {
        c = toCamera * (c - focus);
        // Keeps each corner in front of the near limit: one at z = -2 needs a depth of at least
        // 2.35.
        nearest = std::max(nearest, kNearest - c.z);
    }
    // The sideways shift grows with depth, which holds the focus at the area's centre at every
    // depth tried.
    auto shift = [&](float d) { return glm::vec2(-centre.x * d * t * aspect, -centre.y * d * t); };
    auto fits = [&](float d) {
        const glm::vec2 s = shift(d);
        for (const glm::vec3& c : corners) {
            const float z = c.z + d;
            const glm::vec2 ndc((c.x - s.x) / (z * t * aspect), (c.y - s.y) / (z * t));
            if (z <= 0.0f || glm::any(glm::lessThan(ndc, lo)) || glm::any(glm::greaterThan(ndc, hi))) return false;
        }
        return true;
    };
    float near = nearest, far = nearest + kFarthest;
    if (fits(near)) {
        far = near;
    } else {
        // As depth grows each corner closes in on the area's centre, so a depth that fits means
        // larger ones fit too, and halving works. If none of the depths tried fits, the result
        // stays at the far limit.
        for (int i = 0; i < kSearchSteps; ++i) {
            const float mid = 0.5f * (near + far);
            (fits(mid) ? far : near) = mid;
        }
    }
    const glm::vec2 s = shift(far);
    return {focus + q * glm::vec3(s.x, s.y, -far), pitch};
}

glm::vec2 ViewFit::ZoomShift(glm::vec2 pixel, float depth, float before, float after, glm::vec2 screen) {
    const glm::vec2 pixels = glm::max(screen, glm::vec2(1.0f));
    const glm::vec2 ndc = Ndc(pixel, pixels);
    // Half the view's height at depth 1, before less after. From 60 to 30 degrees it is 0.577 -
    // 0.268 = 0.309, so a point at 0.5 up and depth 10 needs a shift of about 1.55.
    const float change = std::tan(glm::radians(before) * 0.5f) - std::tan(glm::radians(after) * 0.5f);
    return glm::vec2(ndc.x * pixels.x / pixels.y, ndc.y) * depth * change;
}

float ViewFit::PitchFor(const Box& part) {
    const glm::vec3 size = part.Size();
    return size.y < kFlatShare * size.z ? kFlatPitch : 0.0f;
}

} // namespace mt
