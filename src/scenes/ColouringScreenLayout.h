// The colouring screen's own objects: model parent, launch points, progress bar, reset and auto-fill buttons.
#pragma once

#include <glm/vec4.hpp>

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
    // The bottom strip kept clear for the banner advertisement.
    static constexpr float kBannerSpace = 100.0f;
    static constexpr float kButtonsFromBottom = 500.0f; // just above the bucket row
    // Under labels and icons drawn straight on the background.
    static constexpr glm::vec4 kPlate{1.0f, 1.0f, 1.0f, 0.82f};

    // Fills the play controller's references with objects made under its own object (the
    // tutorial hints excepted: they are the HUD's, so they go with its controls).
    static void Build(GamePlayController& gp, engine::Camera& camera);
};

} // namespace mt
