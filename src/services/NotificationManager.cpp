// Building the notification schedule of the next 30 days.
#include "services/NotificationManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/routine/Waits.h"
#include "platform/NotificationService.h"

#include <vector>

namespace mt {

namespace {

using namespace std::chrono;

// Rebuilds the whole notification schedule each time the component starts. Start sets up the
// channels, then a coroutine cancels what was scheduled and walks the coming days: the weekday
// gives a kind, the kind gives the hours and the text record, and each hour becomes one
// notification. The day being worked on is shared through dateValue, which FireTime reads.
NotiType KindOf(weekday day) {
    if (day == Saturday || day == Sunday) return NotiType::Weekend;
    if (day == Friday) return NotiType::Friday;
    return NotiType::Monday_Thursday;
}

// The default branch serves Monday_Thursday and would also serve NONE, which KindOf does not
// return.
std::vector<int> HoursOf(NotiType kind) {
    switch (kind) {
    case NotiType::Weekend:
        return {11, 15, 19, 22};
    case NotiType::Friday:
        return {18, 22};
    default:
        return {15, 20};
    }
}

} // namespace

void NotificationManager::Awake() { instance = this; }

void NotificationManager::OnDestroy() {
    if (instance.Get() == this) instance = {};
}

void NotificationManager::Start() {
    if (!isInited) OnInitChannelNoti();
    I_OnInit();
}

void NotificationManager::I_OnInit() {
    ScheduleNotification();
    platform::NotificationService* service = platform::NotificationService::Current();
    if (service != nullptr && service->IntentThatOpenedApp()) service->CancelAllDisplayed();
}

void NotificationManager::ScheduleNotification() {
    if (!isInited) OnInitChannelNoti();
    StartCoroutine(NotificationSchedule());
}

void NotificationManager::OnInitChannelNoti() {
    platform::NotificationService* service = platform::NotificationService::Current();
    // Without a service isInited stays false, so the next ScheduleNotification tries the set-up
    // again.
    if (service == nullptr) return;
    std::vector<platform::NotificationChannel> channels;
    if (data)
        for (const NotiData& d : data->dataList)
            channels.push_back({d.channelID, d.channelName, d.channelDes});
    service->Initialize(channels);
    isInited = true;
}

engine::Routine NotificationManager::NotificationSchedule() {
    platform::NotificationService* service = platform::NotificationService::Current();
    if (service == nullptr) co_return;
    // Cancelling first keeps a second run from adding duplicates to the set left by the previous
    // one.
    service->CancelAllScheduled();
    const platform::LocalTime now = platform::WallClock::Current().LocalNow();
    for (int d = 1; d <= kDaysAhead; ++d) {
        // Must be set before FireTime is called. The loop does not suspend between days, so
        // another run of this routine cannot change dateValue halfway through.
        dateValue = now + days{d};
        const NotiType kind = KindOf(weekday{floor<days>(dateValue)});
        for (int hour : HoursOf(kind))
            SendNotification(kind, FireTime(hour));
    }
    co_await engine::WaitForNextFrame{};
}

platform::LocalTime NotificationManager::FireTime(int hourTarget) const {
    // Dropping the time of day makes the hour count from midnight: started on Thursday at 16:40,
    // day 1 is Friday 16:40, floored to Friday 00:00, and hour 18 gives Friday 18:00.
    return floor<days>(dateValue) + hours{hourTarget};
}

// The try block surrounds a single notification, so one that fails is logged and the rest are
// still scheduled. A kind without a record is skipped silently.
void NotificationManager::SendNotification(NotiType type, platform::LocalTime fireTime) {
    try {
        const NotiData* record = data ? data->FindByType(type) : nullptr;
        if (record == nullptr) return;
        const int pick = engine::Random::Range(0, static_cast<int>(record->content.size()));
        // The checked at() turns an index outside the bodies, as with an empty list, into an
        // exception that is caught below.
        SendNotification(record->title, record->content.at(static_cast<std::size_t>(pick)), fireTime, std::nullopt,
                         false, record->channelID, record->smallIconName, record->largeIconName);
    } catch (const std::exception& e) {
        engine::Log::Error("Notification not scheduled: {}", e.what());
    }
}

void NotificationManager::SendNotification(const std::string& title, const std::string& body,
                                           platform::LocalTime deliveryTime, std::optional<int> badgeNumber, bool,
                                           const std::string& channel, const std::string& smallIcon,
                                           const std::string& largeIcon) {
    platform::NotificationService* service = platform::NotificationService::Current();
    std::optional<platform::GameNotification> notification = service ? service->CreateNotification() : std::nullopt;
    if (!notification) return;
    notification->title = title;
    notification->body = body;
    // An empty channel falls back to the component's own channelId.
    notification->group = channel.empty() ? channelId : channel;
    notification->deliveryTime = deliveryTime;
    notification->smallIcon = smallIcon;
    notification->largeIcon = largeIcon;
    if (badgeNumber) notification->badgeNumber = badgeNumber;
    service->Schedule(*notification);
}

} // namespace mt
