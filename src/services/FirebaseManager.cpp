// The start-up dependency checks of the analytics and remote-config services.
#include "services/FirebaseManager.h"

#include "engine/core/Log.h"
#include "engine/routine/WaitUtils.h"
#include "services/RemoteConfigControl.h"

namespace mt {

// Repeats the dependency check from a coroutine until a report sets isInitialized or the tries run
// out. The reports arrive through OnDependenciesChecked, which also starts the remote values.
void FirebaseManager::Awake() { Instance = this; }

void FirebaseManager::OnDestroy() {
    if (Instance.Get() == this) Instance = {};
}

void FirebaseManager::Start() { StartCoroutine(CheckDependencies()); }

engine::Routine FirebaseManager::CheckDependencies() {
    while (!isInitialized && _timeInit < kMaxChecks) {
        // Counted before the attempt, so a missing service or a throwing check also uses up one of
        // the 60 tries.
        _timeInit += 1.0f;
        try {
            if (platform::AnalyticsService* analytics = platform::AnalyticsService::Current()) {
                engine::Handle<FirebaseManager> self(this);
                analytics->CheckAndFixDependenciesAsync([self](platform::DependencyStatus status) {
                    if (FirebaseManager* manager = self.Get()) manager->OnDependenciesChecked(status);
                });
            }
        } catch (const std::exception&) {
            // A check that cannot start is the same as one that failed: the next second tries again.
        }
        // Gives the check a second to report before the loop tests isInitialized again. A slower
        // report is still handled, even after the loop has ended.
        co_await engine::WaitUtils::Wait1Sec;
    }
}

void FirebaseManager::OnDependenciesChecked(platform::DependencyStatus status) {
    // Any other status leaves isInitialized false, which keeps the loop trying.
    if (status != platform::DependencyStatus::Available) {
        engine::Log::Error("Could not resolve all Firebase dependencies: {}", platform::DependencyStatusName(status));
        return;
    }
    engine::Log::Info("Firebase dependencies are ready");
    isInitialized = true;
    if (RemoteConfigControl* remote = RemoteConfigControl::Instance.Get()) remote->Init();
}

} // namespace mt
