// Screen pixels to world rays and points and back, and the view and projection matrices of a camera.
#pragma once

#include "engine/physics/Ray.h"
#include "engine/render/Camera.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

// Conventions of the engine the game was designed for, so its numbers hold:
// - screen positions are pixels from the BOTTOM-LEFT corner: (0, 0) is that corner and
//   screenSize the top-right one, whatever the window system's own origin;
// - the camera sits at its object's world position and looks along its transform's +z
//   (Forward()), y up, x right: a left-handed camera space; the object's scale is ignored;
// - the field of view is vertical, in degrees; aspect = width / height;
// - depths are world units along the camera's forward axis (not distances to the eye).
// A screen size below one pixel on either axis counts as one pixel; a near plane is at least
// 1e-5 and the far plane at least a little beyond it.

// World to camera space: a rigid transform, so camera-space lengths are world lengths.
glm::mat4 ViewMatrix(const Camera& camera);

// Camera space to OpenGL clip space (depth -1 at the near plane, +1 at the far plane). OpenGL's
// customary eye space is right-handed and looks down -z; ours looks down +z. This matrix is the
// one place the two meet: it is the usual right-handed perspective after flipping z. The
// renderer uses ProjectionMatrix * ViewMatrix as it stands, with no further flip.
glm::mat4 ProjectionMatrix(const Camera& camera, float aspect);

// The ray from the near plane through a screen pixel; its direction has unit length.
Ray ScreenPointToRay(const Camera& camera, glm::vec2 screenPixel, glm::vec2 screenSize);

// The world point seen at a screen pixel (x, y) at depth z in front of the camera.
glm::vec3 ScreenToWorldPoint(const Camera& camera, glm::vec3 screenPixelAndDepth, glm::vec2 screenSize);

// The screen pixel (x, y) a world point is seen at and its depth z; points behind the camera
// have a negative depth, points in the camera's own plane land far off screen.
glm::vec3 WorldToScreenPoint(const Camera& camera, glm::vec3 worldPoint, glm::vec2 screenSize);

// WorldToScreenPoint for many points seen by one camera: the camera's place, read through its
// parents, and its frustum are worked out once.
class ScreenProjection {
public:
    ScreenProjection(const Camera& camera, glm::vec2 screenSize);
    glm::vec3 operator()(glm::vec3 worldPoint) const;

private:
    glm::quat unrotate_;
    glm::vec3 eye_;
    glm::vec2 pixels_;
    float tanHalfHeight_;
    float aspect_;
};

} // namespace engine
