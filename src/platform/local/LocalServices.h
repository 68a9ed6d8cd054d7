// Installs every outside service's local implementation for a run, and takes them away again.
#pragma once

#include <filesystem>
#include <memory>

namespace platform {

class EventLog;
class LocalAdNetwork;
class LocalAnalytics;
class LocalAttribution;
class LocalNotifications;
class LocalOsBridge;
class LocalReachability;
class LocalRemoteConfig;
class LocalSocialNetwork;
class LocalStoreReview;

struct LocalServicesOptions {
    bool offline = false;                   // --offline: report no connection
    std::filesystem::path remoteConfigFile; // --remote-config FILE; empty: <data>/remote-config.json
    bool fromNotification = false;          // --from-notification: opened by tapping a notification
    std::filesystem::path iconFolder;       // notification icons; empty: <data>/icons
    bool noAdFill = false;                  // --no-ads: the ad network answers every load with "no fill"
};

// Reads <data>/settings.json (deployment keys and unit identifiers) and <data>/ad-network.json
// (the local network's behaviour), then installs the ad network, analytics, attribution, social
// network, remote config, notifications, store review, OS bridge and reachability as the
// platform's current services. Install before the game's services wake; the object uninstalls
// everything when destroyed (keep it alive for the whole run, longer than the World).
class LocalServices {
public:
    static std::unique_ptr<LocalServices> Install(const std::filesystem::path& dataDir,
                                                  const LocalServicesOptions& options);
    ~LocalServices();
    LocalServices(const LocalServices&) = delete;
    LocalServices& operator=(const LocalServices&) = delete;

    // The installed services' reachability flips (the F9 key); nothing when none are installed.
    static void ToggleReachability();
    static LocalServices* Current();

    LocalAdNetwork& Ads() { return *ads_; }
    LocalAnalytics& Analytics() { return *analytics_; }
    LocalAttribution& Attribution() { return *attribution_; }
    LocalSocialNetwork& SocialNetwork() { return *social_; }
    LocalRemoteConfig& RemoteConfig() { return *remoteConfig_; }
    LocalNotifications& Notifications() { return *notifications_; }
    LocalStoreReview& StoreReview() { return *review_; }
    LocalOsBridge& Os() { return *os_; }
    LocalReachability& Reachability() { return *reachability_; }

private:
    LocalServices(const std::filesystem::path& dataDir, const LocalServicesOptions& options);

    std::unique_ptr<EventLog> events_;
    std::unique_ptr<LocalReachability> reachability_;
    std::unique_ptr<LocalAdNetwork> ads_;
    std::unique_ptr<LocalAnalytics> analytics_;
    std::unique_ptr<LocalAttribution> attribution_;
    std::unique_ptr<LocalSocialNetwork> social_;
    std::unique_ptr<LocalRemoteConfig> remoteConfig_;
    std::unique_ptr<LocalNotifications> notifications_;
    std::unique_ptr<LocalStoreReview> review_;
    std::unique_ptr<LocalOsBridge> os_;
};

} // namespace platform
