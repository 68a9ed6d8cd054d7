// Camera-space geometry of a perspective camera, shared by picking and the renderer.
#include "engine/render/CameraRays.h"

#include "engine/scene/Transform.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// With a near plane of 0 the projection would give every point in front of the camera the same
// depth.
constexpr float kMinNear = 1e-5f;
// Stands in for a depth too close to 0 to divide by in WorldToScreenPoint.
constexpr float kMinDepth = 1e-12f;

struct Frustum {
    float tanHalfHeight; // half the view's height at depth 1
    float aspect;
};

struct ClipPlanes {
    float nearPlane;
    float farPlane;
};

ClipPlanes ClipOf(const Camera& camera) {
    const float nearPlane = std::max(camera.nearClipPlane, kMinNear);
    // Built from the already clamped near plane, so the two can never coincide and make the
    // projection divide by zero: near 0.3 with far 0.1 gives far 0.3003.
    const float farPlane = std::max(camera.farClipPlane, nearPlane * 1.001f);
    return {nearPlane, farPlane};
}

glm::vec2 PixelsOf(glm::vec2 screenSize) { return glm::max(screenSize, glm::vec2(1.0f)); }

Frustum FrustumOf(const Camera& camera, glm::vec2 pixels) {
    return {std::tan(glm::radians(camera.FieldOfView()) * 0.5f), pixels.x / pixels.y};
}

// The camera-space point at depth 1 seen through a screen pixel.
glm::vec3 CameraSpaceDirection(const Camera& camera, glm::vec2 screenPixel, glm::vec2 screenSize) {
    const glm::vec2 pixels = PixelsOf(screenSize);
    const Frustum f = FrustumOf(camera, pixels);
    // Maps pixels to -1..1 with no flip of y, since both count upwards: on an 800 x 600 screen
    // (400, 300) gives (0, 0) and (800, 600) gives (1, 1).
    const glm::vec2 ndc = screenPixel / pixels * 2.0f - 1.0f;
    // Left unnormalised on purpose: with z at 1, callers multiply by a depth to reach the plane at
    // that depth.
    return {ndc.x * f.tanHalfHeight * f.aspect, ndc.y * f.tanHalfHeight, 1.0f};
}

} // namespace

glm::mat4 ViewMatrix(const Camera& camera) {
    const Transform& t = camera.GetTransform();
    // The conjugate undoes the rotation only while the quaternion has unit length.
    const glm::mat4 unrotate = glm::mat4_cast(glm::conjugate(t.Rotation()));
    // glm::translate multiplies on the right, so a point is first moved relative to the eye and
    // then unrotated.
    return glm::translate(unrotate, -t.Position());
}

glm::mat4 ProjectionMatrix(const Camera& camera, float aspect) {
    const ClipPlanes clip = ClipOf(camera);
    const float safeAspect = aspect > 0.0f && std::isfinite(aspect) ? aspect : 1.0f;
    // Applied before the perspective, so a point at z = 5 arrives at the right-handed matrix as z
    // = -5, in front of its eye.
    const glm::mat4 flipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    return glm::perspectiveRH_NO(glm::radians(camera.FieldOfView()), safeAspect, clip.nearPlane, clip.farPlane) * flipZ;
}

Ray ScreenPointToRay(const Camera& camera, glm::vec2 screenPixel, glm::vec2 screenSize) {
    const Transform& t = camera.GetTransform();
    const glm::vec3 direction = t.Rotation() * CameraSpaceDirection(camera, screenPixel, screenSize);
    // The origin uses the unnormalised direction, which puts it on the flat near plane; a unit
    // vector would fall short of that plane away from the screen's centre.
    return {t.Position() + direction * ClipOf(camera).nearPlane, glm::normalize(direction)};
}

glm::vec3 ScreenToWorldPoint(const Camera& camera, glm::vec3 screenPixelAndDepth, glm::vec2 screenSize) {
    const Transform& t = camera.GetTransform();
    const glm::vec3 direction = CameraSpaceDirection(camera, glm::vec2(screenPixelAndDepth), screenSize);
    return t.Position() + t.Rotation() * (direction * screenPixelAndDepth.z);
}

glm::vec3 WorldToScreenPoint(const Camera& camera, glm::vec3 worldPoint, glm::vec2 screenSize) {
    const Transform& t = camera.GetTransform();
    const glm::vec3 local = glm::conjugate(t.Rotation()) * (worldPoint - t.Position());
    const glm::vec2 pixels = PixelsOf(screenSize);
    const Frustum f = FrustumOf(camera, pixels);
    // Only depths next to 0 are replaced; a negative depth stays negative, so a point behind the
    // camera comes out mirrored through the screen's centre.
    const float depth = std::abs(local.z) > kMinDepth ? local.z : kMinDepth;
    const glm::vec2 ndc(local.x / (depth * f.tanHalfHeight * f.aspect), local.y / (depth * f.tanHalfHeight));
    return {(ndc + 1.0f) * 0.5f * pixels, local.z};
}

} // namespace engine
