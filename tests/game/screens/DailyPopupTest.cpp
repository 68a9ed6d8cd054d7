// The daily gift popup: the day that opens it, its three exits, the gold and the date each one stores.
#include "game/screens/PopupFixture.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "screens/PopupDaily.h"

#include <limits>
#include <optional>

namespace mttest {
namespace {

using namespace std::chrono;

// ServicesFixture's calendar starts on 2024-02-01: day 32 of the year.
constexpr int kTodayYear = 2024;
// The count starts at 1: January's 31 days plus one give 32, just as 31 December of a leap year
// gives 366.
constexpr int kTodayDate = 32;

class DailyPopupTest : public PopupFixture {
protected:
    // Builds the popup and steps one frame, so its opening decision has been made on return.
    // Stored dates and the calendar must therefore be set before this call.
    mt::PopupDaily& Open() {
        popup = mt::PopupDaily::Build(Canvas());
        Frames(1);
        return *popup;
    }
    // Writes the same two keys that the exits store, so a test can pose as an earlier visit.
    void StoreDay(int year, int date) {
        save->Save<int>("Year", year);
        save->Save<int>("Date", date);
    }
    bool Showing() const { return popup->GetGameObject().ActiveSelf(); }

    // Null until Open() has run; Showing() dereferences it without a check.
    mt::PopupDaily* popup = nullptr;
};

struct OpeningCase {
    const char* name;
    // With nullopt neither key is written, which is how a first run finds the store.
    std::optional<std::pair<int, int>> lastVisit; // year, day of the year
    bool opens;
};

// Yesterday differs from today only in the day and SameDayLastYear only in the year (day 32 of
// 2023), so a check of one key alone would fail one of these rows.
const OpeningCase kOpeningCases[] = {
    {"FreshInstall", std::nullopt, true},
    {"Yesterday", std::pair{kTodayYear, kTodayDate - 1}, true},
    {"SameDayLastYear", std::pair{kTodayYear - 1, kTodayDate}, true},
    {"AlreadyToday", std::pair{kTodayYear, kTodayDate}, false},
};

class DailyPopupOpening : public DailyPopupTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(DailyPopupOpening, OpensAtTheFirstStartOfANewDayWithNoThanksRevealedAfterThreeSeconds) {
    const OpeningCase& c = GetParam();
    if (c.lastVisit) StoreDay(c.lastVisit->first, c.lastVisit->second);
    Open();
    EXPECT_EQ(Showing(), c.opens);
    // The delay of the no-thanks button has no meaning for a popup that stayed closed.
    if (!c.opens) return;
    EXPECT_FALSE(popup->BtnNoThank->GetGameObject().ActiveSelf());
    // The two waits bracket the three seconds: 2.9 s is still short of them and 3.1 s in total is
    // past them. The frame stepped by Open() adds about 0.017 s to both.
    Seconds(2.9);
    EXPECT_FALSE(popup->BtnNoThank->GetGameObject().ActiveSelf());
    Seconds(0.2);
    EXPECT_TRUE(popup->BtnNoThank->GetGameObject().ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Days, DailyPopupOpening, ::testing::ValuesIn(kOpeningCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

struct ExitCase {
    const char* name;
    const char* button;
    bool watchesTheAd;
    int coinAfter; // from a balance of 100
    // This and the click count are increases over the values read just before the press, not
    // totals.
    int interstitials;
    int clicks;
};

// From 100 coins the ad adds 600, no-thanks adds 200 and the cross adds nothing. The cross is also
// the one exit without a click sound.
const ExitCase kExitCases[] = {
    {"WatchAd", "BtnWatchAds", true, 700, 0, 1},
    {"NoThanks", "BtnNoThank", false, 300, 1, 1},
    {"Close", "BtnClose", false, 100, 0, 0},
};

class DailyPopupExit : public DailyPopupTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(DailyPopupExit, EachExitRecordsTodayAndPaysItsGift) {
    const ExitCase& c = GetParam();
    save->Save<int>("Coin", 100);
    Open();
    // BtnNoThank appears only after three seconds; the other exits wait as well so that one body
    // serves every row.
    Seconds(3.1);
    const int clicks = Clicks();
    const int interstitials = InterstitialRequests();
    ASSERT_TRUE(engine::Button::Press(c.button));
    if (c.watchesTheAd) WatchRewarded();
    EXPECT_EQ(Stored("Coin"), c.coinAfter);
    EXPECT_EQ(Stored("Year"), kTodayYear);
    EXPECT_EQ(Stored("Date"), kTodayDate);
    EXPECT_FALSE(Showing());
    EXPECT_EQ(InterstitialRequests(), interstitials + c.interstitials);
    EXPECT_EQ(Clicks(), clicks + c.clicks);
}

INSTANTIATE_TEST_SUITE_P(Exits, DailyPopupExit, ::testing::ValuesIn(kExitCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(DailyPopupTest, WatchAdPaysOnTheBalanceOfThePressAndNothingWithoutAReadyAd) {
    save->Save<int>("Coin", 100);
    Open();
    ads.ready[platform::AdFormat::Rewarded] = false;
    const int loads = ads.LoadsOf(platform::AdFormat::Rewarded);
    ASSERT_TRUE(engine::Button::Press("BtnWatchAds"));
    EXPECT_TRUE(Showing());
    // A press that finds no ad must not record the day, or the player would lose today's gift.
    EXPECT_FALSE(save->KeyExists("Year"));
    EXPECT_EQ(os.toasts, std::vector<std::string>{"No video available right now"});
    EXPECT_EQ(ads.LoadsOf(platform::AdFormat::Rewarded), loads + 1) << "one asked for, for the next press";

    ads.ready[platform::AdFormat::Rewarded] = true;
    ASSERT_TRUE(engine::Button::Press("BtnWatchAds"));
    // The sum is fixed at the press: 100 + 600 = 700 replaces the 500 stored meanwhile. Adding to
    // the balance at the ad's end would give 1100.
    save->Save<int>("Coin", 500); // changed while the ad plays
    WatchRewarded();
    EXPECT_EQ(Stored("Coin"), 700);
}

TEST_F(DailyPopupTest, AGiftOnABalanceAtTheTopStaysAtTheTop) {
    // Only 50 below the largest int, so adding the gift of 200 would overflow; the stored sum has
    // to stop at the maximum.
    save->Save<int>("Coin", std::numeric_limits<int>::max() - 50);
    Open();
    Seconds(3.1);
    ASSERT_TRUE(engine::Button::Press("BtnNoThank"));
    EXPECT_EQ(Stored("Coin"), std::numeric_limits<int>::max());
}

TEST_F(DailyPopupTest, NoStoredBalanceCountsAsNone) {
    Open();
    Seconds(3.1);
    ASSERT_TRUE(engine::Button::Press("BtnNoThank"));
    EXPECT_EQ(Stored("Coin"), 200);
}

TEST_F(DailyPopupTest, LastDayOfALeapYearIsDay366) {
    // Set before Open(), so the whole run of the popup takes place on this day.
    clock.Set(local_days{year{2024} / December / 31} + hours{23});
    Open();
    ASSERT_TRUE(engine::Button::Press("BtnClose"));
    EXPECT_EQ(Stored("Year"), 2024);
    EXPECT_EQ(Stored("Date"), 366);
}

} // namespace
} // namespace mttest
