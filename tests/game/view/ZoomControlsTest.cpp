// Zooming the colouring screen: the two-finger pinch and the slider, both through the field of view.
#include "view/ZoomInZoomOut.h"
#include "view/scaleWithSlider.h"

#include "core/GamePlayController.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Slider.h"
#include "view/CameraFollow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

#include <unistd.h>

using engine::GameObject;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The process id keeps test processes running side by side apart, and the counter does the same
// for fixtures within one process. Removing the folder first clears what an earlier process with
// the same id may have left.
std::filesystem::path FreshDir() {
    static std::atomic<int> next{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("mt-zoom-" + std::to_string(::getpid()) + "-" + std::to_string(next++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Builds a follow rig with its camera and a play controller that refers to the rig. The member
// order matters: dir must exist before store takes a path in it, and store is declared before
// world so that it outlives the objects living there.
class ZoomControlsTest : public ::testing::Test {
protected:
    ZoomControlsTest() : dir(FreshDir()), store(dir / "save.json") {
        // The store is made current before the first component is added, so a component that reads
        // saved data on creation finds this test's empty store.
        engine::SaveStore::SetCurrent(&store);
        GameObject* rigObject = GameObject::Create("Rig");
        rig = rigObject->AddComponent<mt::CameraFollow>();
        camera = GameObject::Create("Camera", &rigObject->GetTransform())->AddComponent<engine::Camera>();
        rig->Camera = camera;
        play = GameObject::Create("GamePlay")->AddComponent<mt::GamePlayController>();
        play->_cameraFollow = rig;
    }
    ~ZoomControlsTest() override { std::filesystem::remove_all(dir); }

    static engine::InputSystem& input() { return engine::Input::System(); }

    std::filesystem::path dir;
    engine::SaveStore store;
    engine::World world;
    mt::CameraFollow* rig = nullptr;
    engine::Camera* camera = nullptr;
    mt::GamePlayController* play = nullptr;
};

struct PinchCase {
    const char* name;
    float fieldOfView;
    float spread; // pixels each finger moves away from the other (negative: towards it)
    int extraFingers;
    bool playPaused;
    float expected;
};

// The fingers start 300 px apart. Moving each 15 px inwards leaves 270 px, and those 30 px widen
// the view by 3 degrees, or 0.1 degree per pixel. From 59 that would give 62, so the limit holds
// it at 60; at 10 an opening pinch has no room left.
const PinchCase kPinchCases[] = {
    {"ClosingZoomsOut", 40.0f, -15.0f, 0, false, 43.0f},
    {"OpeningZoomsIn", 40.0f, 15.0f, 0, false, 37.0f},
    {"ClosingAtFiftyNineStopsAtSixty", 59.0f, -15.0f, 0, false, 60.0f},
    {"OpeningAtTenStaysAtTen", 10.0f, 15.0f, 0, false, 10.0f},
    {"ThreeFingersDoNothing", 40.0f, -15.0f, 1, false, 40.0f},
    {"PausedPlayDoesNothing", 40.0f, -15.0f, 0, true, 40.0f},
};

class PinchZoom : public ZoomControlsTest, public ::testing::WithParamInterface<PinchCase> {};

TEST_P(PinchZoom, ChangesTheFieldOfViewByTheRelativeMovementWithinTenToSixty) {
    const PinchCase& c = GetParam();
    auto* zoom = GameObject::Create("Zoom")->AddComponent<mt::ZoomInZoomOut>();
    zoom->mainCamera = camera;
    camera->SetFieldOfView(c.fieldOfView);
    play->isPause = c.playPaused;
    input().FingerDown(0, {200, 640});
    input().FingerDown(1, {500, 640});
    if (c.extraFingers > 0) input().FingerDown(2, {350, 200});
    // This frame records where the fingers began. The moves come in the next one, so that there is
    // an earlier distance to measure the change against.
    world.Step(kFrame);
    input().FingerMove(0, {200 - c.spread, 640});
    input().FingerMove(1, {500 + c.spread, 640});
    world.Step(kFrame);
    EXPECT_NEAR(camera->FieldOfView(), c.expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Pinch, PinchZoom, ::testing::ValuesIn(kPinchCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

class SliderZoom : public ZoomControlsTest {
protected:
    SliderZoom() {
        GameObject* holder = GameObject::Create("ScaleSlider");
        // The holder is inactive while the component is added, so that enabling happens only after
        // slider has been assigned. Enabling is what moves the slider to its maximum, and it needs
        // the slider for that.
        holder->SetActive(false);
        slider = GameObject::Create("Slider")->AddComponent<engine::Slider>();
        slider->SetRange(20.0f, 60.0f);
        scaler = holder->AddComponent<mt::scaleWithSlider>();
        scaler->slider = slider;
        holder->SetActive(true);
    }
    engine::Slider* slider = nullptr;
    mt::scaleWithSlider* scaler = nullptr;
};

TEST_F(SliderZoom, EnablingMovesTheSliderToItsMaximumAndItsChangesReachTheScale) {
    EXPECT_FLOAT_EQ(slider->Value(), 60.0f);
    slider->SetValue(35.0f);
    EXPECT_FLOAT_EQ(scaler->scale, 35.0f);
    // The link works both ways: moving the slider updates the scale, and SetSlider moves the
    // slider along with the scale.
    scaler->SetSlider(25.0f);
    EXPECT_FLOAT_EQ(slider->Value(), 25.0f);
    EXPECT_FLOAT_EQ(scaler->scale, 25.0f);
}

TEST_F(SliderZoom, ALockBeforeAnyDragKeepsTheSlidersFieldOfView) {
    // The slider starts at its maximum, so enabling fires no change event; a lock must still
    // show the slider's 60 degrees, not an unset 0 that hides the model.
    play->isPause = true;
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 60.0f);
}

TEST_F(SliderZoom, SetsTheFollowCameraOnlyWhileThePlayControllerIsPaused) {
    // Calling the callback directly stores 30 while the slider itself stays at 60. The unpaused
    // step must leave the camera at 60, and the paused one must then apply the stored 30.
    scaler->sliderCallBack(30.0f);
    play->isPause = false;
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 60.0f);
    play->isPause = true;
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 30.0f);
}

} // namespace
