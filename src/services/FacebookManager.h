// Initialises the social-network service and tells it, each run, that the app was activated.
#pragma once

#include "engine/scene/Component.h"

namespace mt {

// While the service covers the game the time scale is 0 (every game-clock wait stalls), and 1
// again once the game is shown.
class FacebookManager : public engine::Cloneable<FacebookManager> {
public:
    void Awake() override;

private:
    static void InitCallback();
    static void OnHideUnity(bool isGameShown);
};

} // namespace mt
