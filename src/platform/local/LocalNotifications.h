// The local notification service on this machine: the schedule lives in notifications.json.
#pragma once

#include "platform/NotificationService.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace platform {

// The file holds the channels, the scheduled notifications (title, body, group, local delivery
// time, icons, badge) and those already delivered and still on display. Notifications whose
// time passed while the game was closed count as delivered when the service starts. Changes of
// one frame are written together at the next frame (and when the service goes away).
// Icon names are resource names (letters, digits, "_"), resolved only inside the icon folder;
// any other name is dropped with a log line. Nothing of a notification reaches a command line.
// A damaged file is kept aside as "<file>.corrupt-<UTC time>" and the schedule starts empty; a
// file that cannot be read for a passing reason is left alone and not written over in that run.
class LocalNotifications : public NotificationService {
public:
    // openedFromNotification: this run starts as if the player had tapped a delivered notification.
    LocalNotifications(std::filesystem::path scheduleFile, std::filesystem::path iconFolder,
                       bool openedFromNotification);
    ~LocalNotifications() override;

    void Initialize(const std::vector<NotificationChannel>& channels) override;
    std::optional<GameNotification> CreateNotification() override;
    void Schedule(const GameNotification& notification) override;
    void CancelAllScheduled() override;
    std::optional<GameNotification> IntentThatOpenedApp() const override { return opened_; }
    void CancelAllDisplayed() override;

    const std::vector<GameNotification>& Scheduled() const { return scheduled_; }
    const std::vector<GameNotification>& Displayed() const { return displayed_; }
    // The icon file a resource name stands for, or nothing when the name is not a resource name.
    std::optional<std::filesystem::path> ResolveIcon(const std::string& name) const;
    void Flush();

private:
    void Load();
    void DeliverDue();
    void MarkDirty();
    std::string IconName(const std::string& name) const;

    std::filesystem::path file_;
    std::filesystem::path iconFolder_;
    bool initialized_ = false;
    bool dirty_ = false;
    bool writable_ = true;                // false once the file could not be read for a passing reason
    const void* flushPostedIn_ = nullptr; // the world whose next frame writes the file
    std::vector<NotificationChannel> channels_;
    std::vector<GameNotification> scheduled_;
    std::vector<GameNotification> displayed_;
    std::optional<GameNotification> opened_;
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

} // namespace platform
