// Waits at start until the analytics and remote-config services are usable, then starts the remote values.
#pragma once

#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "platform/AnalyticsService.h"

namespace mt {

// From its first frame it starts a dependency check every second of game time, at most 60,
// until one reports the services available; each such report starts RemoteConfigControl.
class FirebaseManager : public engine::Cloneable<FirebaseManager> {
public:
    static constexpr float kMaxChecks = 60.0f;

    static inline engine::Handle<FirebaseManager> Instance;

    bool isInitialized = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine CheckDependencies();
    void OnDependenciesChecked(platform::DependencyStatus status);

    float _timeInit = 0.0f;
};

} // namespace mt
