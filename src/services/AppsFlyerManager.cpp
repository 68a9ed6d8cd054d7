// Attribution start-up and its callbacks.
#include "services/AppsFlyerManager.h"

#include "engine/core/Log.h"
#include "platform/AttributionService.h"
#include "platform/Settings.h"

namespace mt {

// Registers the component, supplies its key and links the attribution service to the game's four
// callbacks. Init passes the key and the application identifier to the service together with
// wrapped member functions, then starts it, so this wake-up has to come first. A devKey already
// set on the component is kept; the settings fill in only an empty one. Success payloads go
// through LogAndParse and failure messages through LogOnly.
void AppsFlyerManager::Awake() {
    Instance = this;
    if (devKey.empty()) devKey = platform::Settings::Current().attributionDevKey;
}

// Clears Instance only while it still points here, so a newer component that has registered itself
// stays reachable.
void AppsFlyerManager::OnDestroy() {
    if (Instance.Get() == this) Instance = {};
}

void AppsFlyerManager::Init() {
    platform::AttributionService* service = platform::AttributionService::Current();
    if (service == nullptr) return;
    // The callbacks hold a handle instead of this, because the service may report after the
    // component is gone; the payload is then dropped.
    engine::Handle<AppsFlyerManager> self(this);
    auto forward = [self](void (AppsFlyerManager::*callback)(const std::string&)) {
        return [self, callback](const std::string& payload) {
            if (AppsFlyerManager* manager = self.Get()) (manager->*callback)(payload);
        };
    };
    service->Init(devKey, platform::Settings::Current().applicationIdentifier,
                  {forward(&AppsFlyerManager::onConversionDataSuccess),
                   forward(&AppsFlyerManager::onConversionDataFail), forward(&AppsFlyerManager::onAppOpenAttribution),
                   forward(&AppsFlyerManager::onAppOpenAttributionFailure)});
    service->Start();
}

void AppsFlyerManager::onConversionDataSuccess(const std::string& conversionData) {
    LogAndParse("onConversionDataSuccess", conversionData);
}

void AppsFlyerManager::onConversionDataFail(const std::string& error) { LogOnly("onConversionDataFail", error); }

void AppsFlyerManager::onAppOpenAttribution(const std::string& attributionData) {
    LogAndParse("onAppOpenAttribution", attributionData);
}

void AppsFlyerManager::onAppOpenAttributionFailure(const std::string& error) {
    LogOnly("onAppOpenAttributionFailure", error);
}

void AppsFlyerManager::LogOnly(const char* callbackName, const std::string& payload) {
    if (platform::AttributionService* service = platform::AttributionService::Current())
        service->Log(callbackName, payload);
}

// The payload is logged before it is parsed, so a malformed one still leaves its entry. A false
// result and a standard exception both end in a warning that gives only the callback name and the
// byte count.
void AppsFlyerManager::LogAndParse(const char* callbackName, const std::string& payload) {
    LogOnly(callbackName, payload);
    const platform::AttributionService* service = platform::AttributionService::Current();
    if (service == nullptr) return;
    try {
        // Nothing of the game reads the attribution data: parsing only proves it well formed.
        if (!service->ParseCallback(payload))
            engine::Log::Warn("Attribution {}: the payload of {} bytes is not a JSON object", callbackName,
                              payload.size());
    } catch (const std::exception&) {
        engine::Log::Warn("Attribution {}: the payload of {} bytes could not be parsed", callbackName, payload.size());
    }
}

} // namespace mt
