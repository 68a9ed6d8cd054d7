// Schedules the local notifications of the next 30 days once per start, replacing the previous set.
#pragma once

#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "platform/WallClock.h"
#include "services/NotificationConfig.h"

#include <memory>
#include <optional>
#include <string>

namespace mt {

// Days are local calendar days from tomorrow on: Monday to Thursday at 15:00 and 20:00, Friday
// at 18:00 and 22:00, Saturday and Sunday at 11:00, 15:00, 19:00 and 22:00 (76 to 80 a run).
class NotificationManager : public engine::Cloneable<NotificationManager> {
public:
    static constexpr int kDaysAhead = 30;

    static inline engine::Handle<NotificationManager> instance;

    std::shared_ptr<const NotificationConfig> data;
    bool isInited = false;
    std::string channelId = "default_channel";
    platform::LocalTime dateValue = platform::kMinLocalTime;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ScheduleNotification();
    // Schedules; when the app was opened from a notification, clears the ones on display.
    void I_OnInit();

private:
    void OnInitChannelNoti();
    engine::Routine NotificationSchedule();
    void SendNotification(NotiType type, platform::LocalTime fireTime);
    void SendNotification(const std::string& title, const std::string& body, platform::LocalTime deliveryTime,
                          std::optional<int> badgeNumber, bool reschedule, const std::string& channel,
                          const std::string& smallIcon, const std::string& largeIcon);
    platform::LocalTime FireTime(int hourTarget) const;
};

} // namespace mt
