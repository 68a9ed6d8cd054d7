// Composing the local services of a run.
#include "platform/local/LocalServices.h"

#include "platform/Settings.h"
#include "platform/local/EventLog.h"
#include "platform/local/LocalAdNetwork.h"
#include "platform/local/LocalAnalytics.h"
#include "platform/local/LocalAttribution.h"
#include "platform/local/LocalNotifications.h"
#include "platform/local/LocalOsBridge.h"
#include "platform/local/LocalReachability.h"
#include "platform/local/LocalRemoteConfig.h"
#include "platform/local/LocalSocialNetwork.h"
#include "platform/local/LocalStoreReview.h"

namespace platform {

namespace {
// Builds the local services of a run and publishes each one as the current implementation of its
// interface. The caller of Install owns the set; this pointer and the published ones only refer to
// it. Members are built in the header's order and destroyed in reverse, so the event log, declared
// first, outlives the services that were given a reference to it.
LocalServices* installed = nullptr;

// Only an empty path counts as not given; a path that doesn't exist is still used.
std::filesystem::path OrDefault(const std::filesystem::path& given, const std::filesystem::path& fallback) {
    return given.empty() ? fallback : given;
}
} // namespace

std::unique_ptr<LocalServices> LocalServices::Install(const std::filesystem::path& dataDir,
                                                      const LocalServicesOptions& options) {
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<LocalServices> services(new LocalServices(dataDir, options));
    // Set only once construction has succeeded; if the constructor throws, the previous value
    // stands.
    installed = services.get();
    return services;
}

LocalServices::LocalServices(const std::filesystem::path& dataDir, const LocalServicesOptions& options)
    : events_(std::make_unique<EventLog>(dataDir / "events.jsonl")),
      reachability_(std::make_unique<LocalReachability>(options.offline)),
      ads_(std::make_unique<LocalAdNetwork>(AdNetworkConfig::Load(dataDir / "ad-network.json", options.noAdFill))),
      analytics_(std::make_unique<LocalAnalytics>(*events_)),
      attribution_(std::make_unique<LocalAttribution>(*events_)),
      social_(std::make_unique<LocalSocialNetwork>(*events_)),
      remoteConfig_(
          std::make_unique<LocalRemoteConfig>(OrDefault(options.remoteConfigFile, dataDir / "remote-config.json"))),
      notifications_(std::make_unique<LocalNotifications>(
          dataDir / "notifications.json", OrDefault(options.iconFolder, dataDir / "icons"), options.fromNotification)),
      review_(std::make_unique<LocalStoreReview>(*events_)),
      os_(std::make_unique<LocalOsBridge>(LocalOsBridge::DesktopSettingsPrograms())) {
    // This runs after all the services are built, so their constructors cannot rely on this run's
    // settings being current.
    Settings::SetCurrent(Settings::Load(dataDir / "settings.json"));
    AdMediation::SetCurrent(ads_.get());
    AnalyticsService::SetCurrent(analytics_.get());
    AttributionService::SetCurrent(attribution_.get());
    SocialNetworkService::SetCurrent(social_.get());
    RemoteConfigService::SetCurrent(remoteConfig_.get());
    NotificationService::SetCurrent(notifications_.get());
    StoreReviewService::SetCurrent(review_.get());
    platform::OsBridge::SetCurrent(os_.get());
}

// The check matters when a second set was installed while the first still lived: destroying the
// first must not clear the pointer to the second.
LocalServices::~LocalServices() {
    // Each service uninstalls itself as it goes.
    if (installed == this) installed = nullptr;
}

LocalServices* LocalServices::Current() { return installed; }

// Flips the state of the most recently installed set.
void LocalServices::ToggleReachability() {
    if (installed != nullptr) installed->Reachability().Toggle();
}

} // namespace platform
