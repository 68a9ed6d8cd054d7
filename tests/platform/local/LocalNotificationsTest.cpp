// The notification schedule on disk: written per frame, emptied by cancel-all, icons kept to resource names.
#include "platform/local/LocalNotifications.h"

#include "platform/DateTimeText.h"
#include "platform/ManualWallClock.h"
#include "platform/local/LocalFixture.h"

#include <nlohmann/json.hpp>

namespace {

using namespace std::chrono;

const platform::LocalTime kNow{local_days{year{2024} / 1 / 31} + hours{10}};

class LocalNotificationsTest : public localtest::LocalFixture {
protected:
    // The current clock is shared by the whole process. It is set to the fixture's own clock, so
    // the destructor has to take it back before that member is gone.
    LocalNotificationsTest() { platform::WallClock::SetCurrent(&clock); }
    ~LocalNotificationsTest() override { platform::WallClock::SetCurrent(nullptr); }

    // Each call acts as a new start of the game on the same file, so calling it twice shows what
    // survives a restart. The flag says whether a notification opened the game.
    std::unique_ptr<platform::LocalNotifications> Make(bool fromNotification = false) {
        auto n =
            std::make_unique<platform::LocalNotifications>(dir / "notifications.json", dir / "icons", fromNotification);
        n->Initialize({{"daily", "Daily", "Reminders"}});
        return n;
    }
    // The badge and the large icon stay unset, which the file test relies on when it expects a
    // null badge.
    static platform::GameNotification At(platform::LocalTime when, std::string title = "Come back") {
        platform::GameNotification n;
        n.title = std::move(title);
        n.body = "Your models miss you";
        n.deliveryTime = when;
        n.smallIcon = "icon_small";
        return n;
    }
    // Parsing throws if the file is absent or broken, which fails the test that asked for it.
    nlohmann::json File() const { return nlohmann::json::parse(Read("notifications.json")); }

    platform::ManualWallClock clock{kNow};
};

TEST_F(LocalNotificationsTest, ScheduleReachesTheFileAtTheNextFrameWithLocalTimes) {
    auto n = Make();
    n->Schedule(At(kNow + hours{8}));
    n->Schedule(At(kNow + days{1}));
    // Both notifications are scheduled before this one frame, which writes them together; 10:00
    // plus eight hours gives the 18:00:00 expected below.
    Frames(1);
    const nlohmann::json file = File();
    ASSERT_EQ(file["scheduled"].size(), 2u);
    EXPECT_EQ(file["scheduled"][0]["deliveryTime"], "2024-01-31T18:00:00");
    EXPECT_EQ(file["scheduled"][0]["smallIcon"], "icon_small");
    EXPECT_TRUE(file["scheduled"][0]["badge"].is_null());
    EXPECT_EQ(file["channels"][0]["id"], "daily");
}

TEST_F(LocalNotificationsTest, CancelAllEmptiesTheSchedule) {
    auto n = Make();
    n->Schedule(At(kNow + hours{8}));
    n->CancelAllScheduled();
    // Scheduled after the cancel but in the same frame, so the cancel must remove what came before
    // it and leave this one: one entry and not two or none.
    n->Schedule(At(kNow + hours{9}));
    Frames(1);
    EXPECT_EQ(File()["scheduled"].size(), 1u);
}

TEST_F(LocalNotificationsTest, NothingToCreateBeforeTheChannelsExist) {
    // Built directly and not with Make, because Make would call Initialize and so set up the
    // channels.
    platform::LocalNotifications n(dir / "notifications.json", dir / "icons", false);
    EXPECT_FALSE(n.CreateNotification().has_value());
}

TEST_F(LocalNotificationsTest, IconNamesResolveOnlyInsideTheIconFolder) {
    auto n = Make();
    EXPECT_EQ(n->ResolveIcon("icon_small"), dir / "icons" / "icon_small.png");
    // Path separators, dots, blanks, shell signs and the empty name are all refused, so a name
    // cannot lead out of the folder.
    for (const char* bad : {"../secret", "/etc/passwd", "a/b", "icon.png", "$(rm -rf ~)", "icon small", ""})
        EXPECT_FALSE(n->ResolveIcon(bad).has_value()) << bad;
    platform::GameNotification hostile = At(kNow + hours{1});
    hostile.largeIcon = "../../outside";
    n->Schedule(hostile);
    // A bad icon name costs the notification that icon and nothing more: it is still scheduled and
    // keeps its good small icon.
    EXPECT_EQ(n->Scheduled().back().largeIcon, "");
    EXPECT_EQ(n->Scheduled().back().smallIcon, "icon_small");
}

TEST_F(LocalNotificationsTest, NotificationsDueWhileClosedAreOnDisplayAtTheNextStart) {
    {
        // No frame runs in this block, so the schedule has to be on disk by the time the object is
        // destroyed.
        auto n = Make();
        n->Schedule(At(kNow + hours{1}, "due"));
        n->Schedule(At(kNow + days{2}, "later"));
    }
    // The clock now stands at 12:00: the notification for 11:00 has come due and the one two days
    // ahead has not.
    clock.Advance(hours{2});
    struct Case {
        bool fromNotification;
        bool opened;
    };
    // The second round starts from the file as the first one left it, and the due notification
    // must still be on display there.
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        auto n = Make(c.fromNotification);
        ASSERT_EQ(n->Displayed().size(), 1u);
        EXPECT_EQ(n->Displayed()[0].title, "due");
        EXPECT_EQ(n->Scheduled().size(), 1u);
        EXPECT_EQ(n->IntentThatOpenedApp().has_value(), c.opened);
        if (c.opened) {
            EXPECT_EQ(n->IntentThatOpenedApp()->title, "due");
        }
    }
}

TEST_F(LocalNotificationsTest, CorruptScheduleStartsEmptyWithALogLine) {
    // The list is cut off after its opening bracket, as if writing had stopped halfway.
    Write("notifications.json", "{\"scheduled\": [");
    auto n = Make();
    EXPECT_TRUE(n->Scheduled().empty());
    EXPECT_NE(Logged().find("unreadable"), std::string::npos);
}

} // namespace
