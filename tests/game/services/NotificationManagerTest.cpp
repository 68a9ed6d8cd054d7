// The notification schedule of a start: 30 days ahead, hours by weekday, the old set cancelled first.
#include "services/NotificationManager.h"
#include "game/services/ServicesFixture.h"
#include "platform/local/LocalNotifications.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

using namespace std::chrono;

// Checks the notifications that a start of the game leaves in a local notification service working
// on files in the test folder. Install makes such a service current, Launch runs the components
// that fill it, and the tests read back the scheduled and displayed sets. Some tests swap the
// manager's configuration and call ScheduleNotification directly. The expected dates follow from
// the test calendar, so the chosen start day decides every count.
class NotificationManagerTest : public mttest::ServicesFixture {
protected:
    NotificationManagerTest() { Install(false); }

    void Install(bool fromNotification) {
        // The old service goes before its successor is built on the same file, so two never work
        // on it at once. The calls here are made with no run in progress.
        service.reset();
        service =
            std::make_unique<platform::LocalNotifications>(dir / "notifications.json", dir / "icons", fromNotification);
        platform::NotificationService::SetCurrent(service.get());
    }

    // The scheduled hours of each local date, in the order they were scheduled.
    std::map<local_days, std::vector<int>> HoursByDate() const {
        std::map<local_days, std::vector<int>> byDate;
        for (const platform::GameNotification& n : service->Scheduled()) {
            // Rounds down to local midnight. The cast below then drops minutes, so 18:25 counts as
            // hour 18 and the tests do not depend on the minute.
            const local_days day = floor<days>(n.deliveryTime);
            byDate[day].push_back(static_cast<int>(duration_cast<hours>(n.deliveryTime - day).count()));
        }
        return byDate;
    }

    // The expected plan, stated apart from the game's own: four hours on weekend days, two on the
    // others.
    static std::vector<int> HoursFor(weekday d) {
        if (d == Saturday || d == Sunday) return {11, 15, 19, 22};
        if (d == Friday) return {18, 22};
        return {15, 20};
    }

    std::unique_ptr<platform::LocalNotifications> service;
};

TEST_F(NotificationManagerTest, FromAThursdayTheFirstDaysAreFridaySaturdaySundayMonday) {
    Launch(); // 2024-02-01 is a Thursday
    Frames(1);
    const auto byDate = HoursByDate();
    ASSERT_EQ(byDate.size(), 30u);
    auto it = byDate.begin();
    // The schedule begins tomorrow; the day of the start itself gets nothing.
    EXPECT_EQ(it->first, local_days{year{2024} / 2 / 2});
    EXPECT_EQ(it++->second, (std::vector<int>{18, 22}));
    EXPECT_EQ(it++->second, (std::vector<int>{11, 15, 19, 22}));
    EXPECT_EQ(it++->second, (std::vector<int>{11, 15, 19, 22}));
    EXPECT_EQ(it->first, local_days{year{2024} / 2 / 5});
    EXPECT_EQ(it->second, (std::vector<int>{15, 20}));
    // Any 28 days give 72: each week has 4 x 2 + 2 + 2 x 4 = 18. The two days left over add 4 (two
    // weekdays) to 8 (a whole weekend), so 76 to 80. From this Thursday it is 78.
    EXPECT_GE(service->Scheduled().size(), 76u);
    EXPECT_LE(service->Scheduled().size(), 80u);
}

TEST_F(NotificationManagerTest, From31JanuaryEveryDateToTwoMarchOnceAtItsHours) {
    // Chosen for its month ends: the first date is already in the next month, and February 2023
    // has 28 days, so the thirtieth date is 2 March.
    clock.Set(platform::LocalTime{local_days{year{2023} / 1 / 31} + hours{21}});
    Launch();
    Frames(1);
    const auto byDate = HoursByDate();
    std::vector<local_days> dates;
    for (const auto& [day, hoursOfDay] : byDate) {
        dates.push_back(day);
        EXPECT_EQ(hoursOfDay, HoursFor(weekday{day})) << static_cast<unsigned>(year_month_day{day}.day());
    }
    ASSERT_EQ(dates.size(), 30u);
    EXPECT_EQ(dates.front(), local_days{year{2023} / 2 / 1});
    EXPECT_EQ(dates.back(), local_days{year{2023} / 3 / 2});
    // The map already sorts the dates and merges equal ones, so a step of one day between
    // neighbours shows that none is missing.
    for (std::size_t i = 1; i < dates.size(); ++i)
        EXPECT_EQ(dates[i] - dates[i - 1], days{1});
    const std::size_t count = service->Scheduled().size();
    EXPECT_TRUE(count >= 76 && count <= 80) << count;
}

TEST_F(NotificationManagerTest, EachStartCancelsTheLastSetFirst) {
    Launch();
    Frames(1);
    const std::size_t once = service->Scheduled().size();
    // The service object and the date stay the same, so without the cancelling the count would
    // double.
    Launch();
    Frames(1);
    EXPECT_EQ(service->Scheduled().size(), once);
    mt::NotificationManager::instance->ScheduleNotification();
    EXPECT_EQ(service->Scheduled().size(), once);
}

TEST_F(NotificationManagerTest, TextsComeFromTheRecordOfTheKindWithTheDefaultGroupForAnEmptyChannel) {
    Launch();
    auto config = std::make_shared<mt::NotificationConfig>(mt::NotificationConfig::Default());
    // Record 0 serves Monday to Thursday, record 1 Friday, and the last one the weekend.
    config->dataList[0].channelID = "";
    config->dataList[0].content = {"only body"};
    config->dataList.pop_back(); // no weekend record
    mt::NotificationManager::instance->data = config;
    mt::NotificationManager::instance->ScheduleNotification();
    for (const platform::GameNotification& n : service->Scheduled()) {
        const weekday day{floor<days>(n.deliveryTime)};
        EXPECT_FALSE(day == Saturday || day == Sunday) << "no record, no notification";
        // Friday's record was left at its defaults, so the changed texts are not expected there.
        if (day != Friday) {
            EXPECT_EQ(n.group, "default_channel");
            EXPECT_EQ(n.body, "only body");
            EXPECT_EQ(n.title, config->dataList[0].title);
        }
    }
}

TEST_F(NotificationManagerTest, ARecordWithoutBodiesIsLoggedPerNotificationAndTheOthersGoOn) {
    Launch();
    auto config = std::make_shared<mt::NotificationConfig>(mt::NotificationConfig::Default());
    config->dataList[1].content.clear(); // Friday
    mt::NotificationManager::instance->data = config;
    mt::NotificationManager::instance->ScheduleNotification();
    const int fridays =
        static_cast<int>(std::count_if(service->Scheduled().begin(), service->Scheduled().end(),
                                       [](const auto& n) { return weekday{floor<days>(n.deliveryTime)} == Friday; }));
    EXPECT_EQ(fridays, 0);
    // Five Fridays fall in the range (2, 9, 16 and 23 February, 1 March), each with two hours.
    EXPECT_EQ(LogCount("Notification not scheduled"), 10) << "two on each Friday from 2 February to 1 March";
}

TEST_F(NotificationManagerTest, OpeningFromANotificationClearsTheDisplayedOnesAndTheLauncherDoesNot) {
    for (bool fromNotification : {false, true}) {
        SCOPED_TRACE(fromNotification ? "from a notification" : "from the launcher");
        FreshInstall();
        Install(false);
        Launch();
        Frames(1);
        Shutdown();
        // The calendar is not reset between rounds: the first goes from Thursday to Saturday and
        // passes Friday's 18 and 22, the second from Saturday to Monday and passes Sunday's hours.
        clock.Advance(days{2}); // some of them were delivered meanwhile
        Install(fromNotification);
        // Without something on display, the check below would hold for the notification case even
        // if nothing was cleared.
        ASSERT_FALSE(service->Displayed().empty());
        Launch();
        Frames(1);
        EXPECT_EQ(service->Displayed().empty(), fromNotification);
    }
}

} // namespace
