// Screen-to-world conversions of a camera: bottom-left pixels, vertical field of view, +z forward.
#include "engine/render/CameraRays.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace {

using engine::Camera;
using engine::GameObject;
using engine::World;

// The field of view is vertical and in degrees, and the angles go to SetEulerAngles unchanged.
struct Pose {
    glm::vec3 position;
    glm::vec3 euler;
    float fieldOfView;
};

// The entry at index 0 must stay the unturned 60 degree camera at the origin: the pixel direction
// test takes it by index and reads its world axes as right, up and forward. The others mix
// position, pitch, yaw, roll and both narrow and wide views.
const Pose kPoses[] = {
    {{0, 0, 0}, {0, 0, 0}, 60},
    {{0, 3, -12}, {15, 0, 0}, 45},
    {{4, -1, 7}, {10, 200, 30}, 20},
    {{-3, 8, 2}, {80, 45, 0}, 100},
};

class CameraRaysTest : public ::testing::Test {
protected:
    // Each call creates another camera object and leaves the earlier ones in the world, so the
    // returned reference stays good for the whole test. Create takes no world argument, so the
    // fixture's world has to exist first.
    Camera& CameraAt(const Pose& pose) {
        GameObject* object = GameObject::Create("camera");
        object->GetTransform().SetPosition(pose.position);
        object->GetTransform().SetEulerAngles(pose.euler);
        Camera* camera = object->AddComponent<Camera>();
        camera->SetFieldOfView(pose.fieldOfView);
        return *camera;
    }

    World world;
    // Width and height differ on purpose to the checks: the aspect is 720 / 1280 = 0.5625, so
    // swapping the two would show up in the results.
    const glm::vec2 screen{720, 1280};
};

// The tolerance bounds the length of the whole error vector, not each component on its own.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance) {
    EXPECT_NEAR(glm::distance(actual, expected), 0.0f, tolerance)
        << "actual (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

TEST_F(CameraRaysTest, TheScreenCentreLooksAlongTheCamerasForwardFromTheNearPlane) {
    for (const Pose& pose : kPoses) {
        Camera& camera = CameraAt(pose);
        const engine::Ray ray = engine::ScreenPointToRay(camera, screen * 0.5f, screen);
        const glm::vec3 forward = camera.GetTransform().Forward();
        ExpectNear(ray.direction, forward, 1e-5f);
        // The ray starts on the near plane, not at the eye. Through the centre that point is
        // exactly nearClipPlane along forward; towards the edges the distance from the eye would
        // be longer.
        ExpectNear(ray.origin, pose.position + forward * camera.nearClipPlane, 1e-4f);
    }
}

TEST_F(CameraRaysTest, PixelsCountFromTheBottomLeftInALeftHandedView) {
    // Unturned, the camera sees +x on the right and +y at the top; turned +90 degrees about y it
    // looks along +x and its right is -z.
    struct Case {
        glm::vec3 euler;
        glm::vec3 world;
        bool right;
        bool above;
    };
    const Case cases[] = {
        {{0, 0, 0}, {1, 1, 5}, true, true},
        {{0, 0, 0}, {-1, -1, 5}, false, false},
        {{0, 90, 0}, {5, 1, -1}, true, true},
        {{0, 90, 0}, {5, -1, 1}, false, false},
    };
    for (const Case& c : cases) {
        // All four points lie 5 units ahead. With the 90 degree yaw, forward is +x and right is
        // -z, so (5, 1, -1) is 5 deep, 1 to the right and 1 up.
        const glm::vec3 s = engine::WorldToScreenPoint(CameraAt({{0, 0, 0}, c.euler, 60}), c.world, screen);
        EXPECT_EQ(s.x > screen.x / 2, c.right);
        EXPECT_EQ(s.y > screen.y / 2, c.above);
        // The third component is depth along forward, not distance from the eye: for (1, 1, 5) the
        // distance would be about 5.196 and fail here.
        EXPECT_NEAR(s.z, 5.0f, 1e-5f) << "depth along forward";
    }
    Camera& camera = CameraAt(kPoses[0]);
    const glm::vec3 corner = engine::ScreenPointToRay(camera, {0, 0}, screen).direction;
    EXPECT_LT(corner.x, 0);
    EXPECT_LT(corner.y, 0);
    EXPECT_LT(engine::WorldToScreenPoint(camera, {0, 0, -5}, screen).z, 0) << "behind the camera";
}

TEST_F(CameraRaysTest, AProjectedPointIsOnTheRayBackAndAtItsDepth) {
    // Every local z is positive, so the points are in front, but they need not be on the screen.
    // At 20 degrees (0.5, 9, 3) projects far above the top edge, and the conversions must still
    // invert each other there.
    const glm::vec3 points[] = {{0, 0, 20}, {3, -2, 15}, {-7, 4, 30}, {0.5f, 9, 3}, {12, 1, 40}};
    for (const Pose& pose : kPoses) {
        Camera& camera = CameraAt(pose);
        for (glm::vec3 local : points) {
            // Points placed in front of the camera, in its own frame, then taken to the world.
            const glm::vec3 point = camera.GetTransform().TransformPoint(local);
            const glm::vec3 s = engine::WorldToScreenPoint(camera, point, screen);
            const engine::Ray ray = engine::ScreenPointToRay(camera, glm::vec2(s), screen);
            const glm::vec3 toPoint = point - ray.origin;
            // Taking away the part of toPoint that runs along the ray leaves its perpendicular
            // miss distance. This holds only for a direction of unit length.
            const glm::vec3 offLine = toPoint - ray.direction * glm::dot(toPoint, ray.direction);
            EXPECT_NEAR(glm::length(offLine), 0.0f, 1e-4f);
            // The miss distance alone would also accept a point behind the ray's origin.
            EXPECT_GT(glm::dot(toPoint, ray.direction), 0.0f);
            // s still carries the depth in z, which is what lets a pixel go back to a single point
            // instead of a line.
            ExpectNear(engine::ScreenToWorldPoint(camera, s, screen), point, 1e-4f);
        }
    }
}

TEST_F(CameraRaysTest, TheMatricesAgreeWithThePixelConversions) {
    for (const Pose& pose : kPoses) {
        Camera& camera = CameraAt(pose);
        // Vectors are columns, so the view matrix on the right is applied first.
        const glm::mat4 viewProjection =
            engine::ProjectionMatrix(camera, screen.x / screen.y) * engine::ViewMatrix(camera);
        for (glm::vec3 local : {glm::vec3(1, 2, 10), glm::vec3(-4, 0.5f, 25)}) {
            const glm::vec3 point = camera.GetTransform().TransformPoint(local);
            const glm::vec4 clip = viewProjection * glm::vec4(point, 1);
            // Dividing by w gives -1 to 1 across the screen, which is then shifted to 0 to 1 and
            // scaled to pixels. A clip position of (0, 0) lands on (360, 640), the centre.
            const glm::vec2 pixel = (glm::vec2(clip) / clip.w + 1.0f) * 0.5f * screen;
            const glm::vec3 expected = engine::WorldToScreenPoint(camera, point, screen);
            EXPECT_NEAR(glm::distance(pixel, glm::vec2(expected)), 0.0f, 1e-2f);
        }
        // OpenGL's depth range: -1 on the near plane, +1 on the far plane.
        const glm::vec3 forward = camera.GetTransform().Forward();
        for (auto [depth, ndcZ] : {std::pair{camera.nearClipPlane, -1.0f}, {camera.farClipPlane, 1.0f}}) {
            const glm::vec4 clip = viewProjection * glm::vec4(pose.position + forward * depth, 1);
            EXPECT_NEAR(clip.z / clip.w, ndcZ, 1e-4f);
        }
    }
}

} // namespace
