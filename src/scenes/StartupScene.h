// The start-up scene (build index 0): brings up the services and goes on to the game scene.
#pragma once

#include "engine/scene/Component.h"

namespace mt {

// Until the loading and welcome screens exist, start-up only keeps the services for the whole
// run and loads the game scene on its first frame.
class StartupScene : public engine::Component {
public:
    static constexpr int kBuildIndex = 0;

    void Start() override;

    static void Build();
};

} // namespace mt
