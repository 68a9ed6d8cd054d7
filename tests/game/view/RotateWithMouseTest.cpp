// Drag rotation about the pivot, and the short pause that every two-finger drag event starts.
#include "view/RotateWithMouse.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

using engine::GameObject;

namespace {

constexpr double kFrame = 1.0 / 60.0;
// The value is in degrees, although its formula looks like a conversion to radians: the test
// passes it through glm::radians before use. A 10 px drag therefore turns the model by about 4
// degrees, not 230.
constexpr float kDegreesPerUnit = 4.01426f; // 230 * pi / 180

class RotateWithMouseTest : public ::testing::Test {
protected:
    // The model starts 2 units along x from the pivot, so a turn about the pivot shows in the
    // model's position as well as in its rotation.
    RotateWithMouseTest() {
        rotate = GameObject::Create("Rotate")->AddComponent<mt::RotateWithMouse>();
        model = GameObject::Create("Model");
        model->GetTransform().SetPosition({3, 1, 0});
        pivot = GameObject::Create("Pivot");
        pivot->GetTransform().SetPosition({1, 1, 0});
        rotate->target = model;
        rotate->objectCenter = pivot;
        world.Step(kFrame); // first frame: the pause is cleared
    }

    // Moves the held mouse by the given window pixels in one frame (10 px is one axis unit).
    void MouseDrag(glm::vec2 pixels) {
        // The press gets a frame of its own, so the move in the next frame is made by a pointer
        // that is already held. The tests then call OnMouseDrag themselves, while that frame's
        // movement is still current.
        input().PointerDown(0, start);
        world.Step(kFrame);
        input().PointerMove(start + pixels);
        world.Step(kFrame);
    }
    void TwoFingers() {
        input().FingerDown(0, {100, 100});
        input().FingerDown(1, {300, 300});
        world.Step(kFrame);
    }
    static engine::InputSystem& input() { return engine::Input::System(); }

    engine::World world;
    mt::RotateWithMouse* rotate = nullptr;
    GameObject* model = nullptr;
    GameObject* pivot = nullptr;
    glm::vec2 start{360, 640};
};

void ExpectVec(glm::vec3 got, glm::vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

struct DragCase {
    const char* name;
    glm::vec2 windowPixels; // window y grows downwards
    glm::vec3 axis;
    float degrees;
};

const DragCase kDragCases[] = {
    {"RightTurnsAboutUpNegatively", {10, 0}, {0, 1, 0}, -kDegreesPerUnit},
    {"UpTurnsAboutRightPositively", {0, -10}, {1, 0, 0}, kDegreesPerUnit},
    {"HalfLeftTurnsAboutUpHalfAsFar", {-5, 0}, {0, 1, 0}, 0.5f * kDegreesPerUnit},
};

class RotateWithMouseDrag : public RotateWithMouseTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(RotateWithMouseDrag, OneFingerTurnsTheModelAboutTheWorldAxisThroughThePivot) {
    const DragCase& c = GetParam();
    MouseDrag(c.windowPixels);
    rotate->OnMouseDrag();
    // Rotating the start offset (2, 0, 0) gives the expected place. For the 10 px drag to the
    // right, -4.01426 degrees about up turns it into about (1.995, 0, 0.140), so the model should
    // stand near (2.995, 1, 0.140).
    const glm::quat turn = glm::angleAxis(glm::radians(c.degrees), c.axis);
    ExpectVec(model->GetTransform().Position(), glm::vec3(1, 1, 0) + turn * glm::vec3(2, 0, 0));
    const glm::quat got = model->GetTransform().Rotation();
    // The quaternions q and -q are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(got, turn)), 1.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Drag, RotateWithMouseDrag, ::testing::ValuesIn(kDragCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(RotateWithMouseTest, PausedDragDoesNotTurn) {
    rotate->PauseRotate(true);
    MouseDrag({10, 0});
    rotate->OnMouseDrag();
    ExpectVec(model->GetTransform().Position(), {3, 1, 0});
}

TEST_F(RotateWithMouseTest, TwoFingerDragNeverTurnsAndThePauseEndsWithTheLastWait) {
    TwoFingers();
    rotate->OnMouseDrag();
    EXPECT_TRUE(rotate->isPause);
    // A second drag event 100 ms later starts a second wait; the first one still ends on time.
    for (int frame = 0; frame < 6; ++frame)
        world.Step(kFrame);
    rotate->OnMouseDrag();
    // Six frames and these seven make 13, about 217 ms after the first drag event but only about
    // 117 ms after the second. The first wait is over and the second is still running.
    for (int frame = 0; frame < 7; ++frame)
        world.Step(kFrame);
    EXPECT_FALSE(rotate->isPause) << "cleared by the first wait, 200 ms after it began";
    // Setting the flag by hand separates the two waits: if it is cleared again, the second wait
    // must have done it, since the first has already ended.
    rotate->isPause = true;
    for (int frame = 0; frame < 7; ++frame)
        world.Step(kFrame);
    EXPECT_FALSE(rotate->isPause) << "the second wait clears it whatever set it meanwhile";
    ExpectVec(model->GetTransform().Position(), {3, 1, 0});
}

TEST_F(RotateWithMouseTest, ThreeFingersPauseToo) {
    TwoFingers();
    input().FingerDown(2, {500, 500});
    world.Step(kFrame);
    rotate->OnMouseDrag();
    EXPECT_TRUE(rotate->isPause);
    ExpectVec(model->GetTransform().Position(), {3, 1, 0});
}

} // namespace
