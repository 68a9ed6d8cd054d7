// The start-up scene (build index 0): the welcome screen that brings up the services and the game scene.
#pragma once

namespace mt {

class StartupScene {
public:
    static constexpr int kBuildIndex = 0;

    // The welcome screen with its loading bar, and the tile pictures drawn while it waits.
    static void Build();
};

} // namespace mt
