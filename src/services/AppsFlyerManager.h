// Starts the attribution service once the ad service is up, and receives its conversion callbacks.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <string>

namespace mt {

// devKey is a deployment setting (settings.json), taken when the component wakes. Callback
// payloads carry personal data: they reach the log by name and length only, and are parsed
// defensively (a payload that is not a bounded JSON object is simply dropped).
class AppsFlyerManager : public engine::Cloneable<AppsFlyerManager> {
public:
    static inline engine::Handle<AppsFlyerManager> Instance;

    std::string devKey;
    std::string appID; // kept for the deployment's records; the service is given the package identifier

    void Awake() override;
    void OnDestroy() override;

    // Initialises and starts the attribution service; called once the ad service has initialised.
    void Init();

    void onConversionDataSuccess(const std::string& conversionData);
    void onConversionDataFail(const std::string& error);
    void onAppOpenAttribution(const std::string& attributionData);
    void onAppOpenAttributionFailure(const std::string& error);

private:
    static void LogAndParse(const char* callbackName, const std::string& payload);
    static void LogOnly(const char* callbackName, const std::string& payload);
};

} // namespace mt
