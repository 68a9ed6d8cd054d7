// The colouring screen's own objects: model parent, launch points, progress bar, reset and auto-fill buttons, hints.
#pragma once

namespace engine {
class Camera;
}

namespace mt {

class GamePlayController;

class ColouringScreenLayout {
public:
    static constexpr int kLaunchPoints = 3;
    static constexpr float kTimeDelay = 0.025f;
    static constexpr int kSortingOrder = 5; // under the HUD

    // Fills the play controller's references with objects made under its own object.
    static void Build(GamePlayController& gp, engine::Camera& camera);
};

} // namespace mt
