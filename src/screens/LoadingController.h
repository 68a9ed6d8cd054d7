// The plain loading screen: a bar that fills while it waits, then the game scene.
#pragma once

#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
}

namespace mt {

// On its first frame: 1 s of filling, stretched to 6 s when an app-open ad may be shown (from
// the second start on, as the ad manager decides), the ad asked for after a 6 s wait, then the
// game scene replaces this one. It relies on the ad manager existing by then; without one it
// only waits 1 s.
class LoadingController : public engine::Component {
public:
    static constexpr int kGameScene = 1;
    static constexpr float kShortWaitSeconds = 1.0f;
    static constexpr float kLongWaitSeconds = 6.0f;
    static constexpr int kFrameRate = 60;

    engine::Handle<engine::Image> _imgFillLoading;

    void Start() override;

private:
    engine::Routine Load();
};

} // namespace mt
