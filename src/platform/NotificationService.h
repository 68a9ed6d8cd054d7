// The local notification service: channels, scheduled notifications and the notification centre.
#pragma once

#include "platform/Installable.h"
#include "platform/WallClock.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
};

struct GameNotification {
    std::string title;
    std::string body;
    std::string group;
    LocalTime deliveryTime = kMinLocalTime;
    std::string smallIcon; // names of icon resources of the game, not paths
    std::string largeIcon;
    std::optional<int> badgeNumber;
};

class NotificationService : public Installable<NotificationService> {
public:
    NotificationService() = default;
    virtual ~NotificationService() = default;

    virtual void Initialize(const std::vector<NotificationChannel>& channels) = 0;
    // A blank notification to fill in; nothing while the service cannot schedule.
    virtual std::optional<GameNotification> CreateNotification() = 0;
    virtual void Schedule(const GameNotification& notification) = 0;
    // Every notification this app has scheduled.
    virtual void CancelAllScheduled() = 0;
    // The notification whose tap opened the app this run, if one did.
    virtual std::optional<GameNotification> IntentThatOpenedApp() const = 0;
    // Every notification of this app still on display.
    virtual void CancelAllDisplayed() = 0;
};

} // namespace platform
