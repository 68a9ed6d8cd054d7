// The camera rig: following a part's height and going back to rest.
#include "view/CameraFollow.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

using engine::GameObject;

namespace {

// Builds a camera rig with a child camera in a bare world and steps time by hand at 60 frames a
// second. One test checks that the reset moves the rig itself at once, the other that following a
// part moves only the camera, gradually.
constexpr double kFrame = 1.0 / 60.0;

class CameraFollowTest : public ::testing::Test {
protected:
    CameraFollowTest() {
        GameObject* rigObject = GameObject::Create("Rig");
        rig = rigObject->AddComponent<mt::CameraFollow>();
        rig->OffSet = {0, 2, -10};
        rig->Vec3Reset = {0, 1, -12};
        rig->Camera = GameObject::Create("Camera", &rigObject->GetTransform())->AddComponent<engine::Camera>();
    }
    void Run(double seconds) {
        // The small slack absorbs rounding in the summed frame times, so that half a second gives
        // 30 steps and not a 31st.
        for (double t = 0; t < seconds - 1e-9; t += kFrame)
            world.Step(kFrame);
    }
    glm::vec3 RigPosition() const { return rig->GetTransform().Position(); }

    engine::World world;
    mt::CameraFollow* rig = nullptr;
};

TEST_F(CameraFollowTest, ResetDefaultIsAtRestAtOnceAndStaysThereThroughItsTween) {
    rig->GetTransform().SetPosition({5, 30, 5});
    rig->ResetDefault();
    EXPECT_EQ(RigPosition(), rig->Vec3Reset);
    // Forty frames are about two thirds of a second. Checking each one catches a tween that leaves
    // the rest position and comes back.
    for (int frame = 0; frame < 40; ++frame) {
        world.Step(kFrame);
        ASSERT_EQ(RigPosition(), rig->Vec3Reset) << "frame " << frame;
    }
}

TEST_F(CameraFollowTest, MoveCameraFollowPartGlidesTheCameraToTheOffsetHeightInHalfASecond) {
    rig->MoveCameraFollowPart(7.0f);
    world.Step(kFrame);
    const glm::vec3 early = rig->Camera->GetTransform().Position();
    // The target is the part's height plus the offset, 7 + 2 = 9, at depth -10. One frame in, the
    // camera must not be there yet.
    EXPECT_NE(early, glm::vec3(0, 9, -10)) << "no snapping";
    Run(0.5);
    const glm::vec3 end = rig->Camera->GetTransform().Position();
    EXPECT_NEAR(end.x, 0.0f, 1e-4f);
    EXPECT_NEAR(end.y, 9.0f, 1e-4f);
    EXPECT_NEAR(end.z, -10.0f, 1e-4f);
    EXPECT_EQ(RigPosition(), glm::vec3(0)) << "the rig itself stays";
}

} // namespace
