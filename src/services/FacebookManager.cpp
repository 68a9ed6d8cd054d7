// Social-network start-up.
#include "services/FacebookManager.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "platform/SocialNetworkService.h"

namespace mt {

// Keeps its object across scene loads and activates the app with the social service, at once if
// that is already initialised, otherwise from InitCallback. Both callbacks are static, so they
// need no live component.
void FacebookManager::Awake() {
    engine::GameObject::DontDestroyOnLoad(&GetGameObject());
    platform::SocialNetworkService* service = platform::SocialNetworkService::Current();
    if (service == nullptr) return;
    if (service->IsInitialized()) service->ActivateApp();
    else service->Init(&FacebookManager::InitCallback, &FacebookManager::OnHideUnity);
}

void FacebookManager::InitCallback() {
    platform::SocialNetworkService* service = platform::SocialNetworkService::Current();
    if (service != nullptr && service->IsInitialized()) service->ActivateApp();
    else engine::Log::Info("Failed to Initialize the Facebook SDK");
}

// Sets the scale to exactly 0 or 1, whatever it was before; without a current world the report is
// ignored.
void FacebookManager::OnHideUnity(bool isGameShown) {
    if (engine::World::HasCurrent()) engine::World::Current().GetClock().SetTimeScale(isGameShown ? 1.0f : 0.0f);
}

} // namespace mt
