// The reward popup: input and MREC around it, Continue, the rewarded ad with its coin burst, the arrow's zones.
#include "game/screens/PopupFixture.h"

#include "core/GamePlayController.h"
#include "engine/input/EventSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "screens/Arrow.h"
#include "screens/PopupRVGold.h"
#include "screens/PopupRVGoldLayout.h"
#include "view/PopupUIGamePlay.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace mttest {
namespace {

// Gold for one win with the fixture's model. The ad button's amounts are multiples of it: 100, 150
// and 250 for x2, x3 and x5.
constexpr int kBase = 50;

class RewardPopupTest : public PopupFixture {
protected:
    // Wires by hand what these tests need around the popup: the controller's reference to it, a
    // rating panel and the HUD's balance text. Build comes first because the later steps use its
    // result.
    RewardPopupTest() {
        popup = mt::PopupRVGold::Build(Canvas());
        play->popupRVGold = &popup->GetGameObject();
        rating = engine::GameObject::Create("PanelRating");
        // Starts inactive, so the MREC shows by default; only the opening cases switch it on.
        rating->SetActive(false);
        popup->_panelRating = rating;
        hud->txtMoneyUser = engine::GameObject::Create("txtMoneyUser")->AddComponent<engine::Text>();
        arrow = popup->GetGameObject().GetComponentInChildren<mt::Arrow>(true);
    }
    // Goes through the HUD instead of activating the popup directly, so the tests cover what the
    // HUD does around it. It steps no frame; a test that needs one calls Frames() itself.
    void Open() { hud->ShowPopupRVGold(); }
    bool Showing() const { return popup->GetGameObject().ActiveSelf(); }
    // Counts the mediation double's recorded entries made of this verb and the MREC's name. The
    // total covers the whole run, so tests that care about one step compare it before and after.
    int Views(const std::string& what) const {
        return static_cast<int>(std::count(ads.views.begin(), ads.views.end(),
                                           what + " " + FakeAdMediation::Name(platform::AdFormat::Mrec)));
    }
    // Coins in flight: the pool keeps its objects under the same parent and switches them off on
    // arrival, so only active children count.
    std::vector<engine::GameObject*> Coins() const {
        std::vector<engine::GameObject*> coins;
        for (engine::Transform* child : popup->parentCoinAnim->GetTransform().Children())
            if (child->GetGameObject().ActiveSelf()) coins.push_back(&child->GetGameObject());
        return coins;
    }
    // The object must have a screen rectangle, since the result is unwrapped without a check.
    glm::vec2 ScreenCentre(const engine::GameObject& object) const {
        return engine::UISystem::Current().ScreenRectOf(object).value().Center();
    }

    mt::PopupRVGold* popup = nullptr;
    mt::Arrow* arrow = nullptr;
    engine::GameObject* rating = nullptr;
};

// The unnamed namespace keeps this type apart from the struct of the same name in the daily
// popup's tests.
struct OpeningCase {
    const char* name;
    bool ratingOpen;
    int mrecShown;
};

class RewardPopupOpening : public RewardPopupTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(RewardPopupOpening, InputGoesOffWhileOpenAndTheMrecShowsUnlessTheRatingPromptIsUp) {
    const OpeningCase& c = GetParam();
    // Must be set before Open(), because the choice to show the MREC is made while opening.
    rating->SetActive(c.ratingOpen);
    Open();
    EXPECT_FALSE(input->ActiveSelf());
    EXPECT_EQ(Views("show"), c.mrecShown);
    // Read after opening, so a hide recorded earlier does not count towards the one expected from
    // Continue.
    const int hidden = Views("hide");
    ASSERT_TRUE(engine::Button::Press("btnContinue"));
    EXPECT_TRUE(input->ActiveSelf());
    EXPECT_EQ(Views("hide"), hidden + 1) << "the MREC is hidden at every closing";
}

INSTANTIATE_TEST_SUITE_P(Openings, RewardPopupOpening,
                         ::testing::Values(OpeningCase{"Alone", false, 1},
                                           OpeningCase{"UnderTheRatingPrompt", true, 0}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(RewardPopupTest, ContinueClicksClosesAsksForOneInterstitialAndPaysTheModelsGold) {
    Open();
    EXPECT_EQ(popup->txtGoldPlus->GetText(), std::string("+").append(std::to_string(kBase)));
    const int clicks = Clicks();
    const int interstitials = InterstitialRequests();
    ASSERT_TRUE(engine::Button::Press("btnContinue"));
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_FALSE(Showing());
    EXPECT_EQ(InterstitialRequests(), interstitials + 1);
    EXPECT_EQ(Stored("Coin"), kBase) << "a balance never stored counts as none";
    // The same popup object is opened a second time, so its amount has to be set up afresh at each
    // opening: 50 + 50 = 100.
    Open();
    ASSERT_TRUE(engine::Button::Press("btnContinue"));
    EXPECT_EQ(Stored("Coin"), 2 * kBase) << "every win pays again";
}

TEST_F(RewardPopupTest, GoldOnABalanceAtTheTopStaysAtTheTop) {
    // One below the largest int: adding 50 would overflow, so the balance has to stop at the
    // maximum.
    save->Save<int>("Coin", std::numeric_limits<int>::max() - 1);
    Open();
    ASSERT_TRUE(engine::Button::Press("btnContinue"));
    EXPECT_EQ(Stored("Coin"), std::numeric_limits<int>::max());
}

TEST_F(RewardPopupTest, CompletedAdPaysTheShownMultipleAndBurstsFifteenCoinsIntoTheGoldIcon) {
    save->Save<int>("Coin", 10);
    Open();
    arrow->MoveTo(0.0f); // the x5 zone
    ASSERT_EQ(popup->txtGoldSeeAds->GetText(), std::to_string(5 * kBase));
    // Both positions are taken while the popup is still open, since it closes before the coins are
    // measured.
    const glm::vec2 icon = ScreenCentre(popup->iconGold->GetGameObject());
    const glm::vec2 origin = ScreenCentre(*popup->parentCoinAnim.Get());
    const int interstitials = InterstitialRequests();

    ASSERT_TRUE(engine::Button::Press("btnArrow"));
    // The payout belongs to the multiple shown at the press: 10 + 5 * 50 = 260, wherever the arrow
    // stands when the ad ends.
    arrow->MoveTo(-216.0f); // the arrow runs on while the ad plays
    EXPECT_TRUE(Showing());
    WatchRewarded();

    EXPECT_EQ(Stored("Coin"), 10 + 5 * kBase);
    EXPECT_FALSE(Showing());
    EXPECT_EQ(InterstitialRequests(), interstitials + 1);
    const std::vector<engine::GameObject*> coins = Coins();
    ASSERT_EQ(coins.size(), 15u);
    std::vector<float> startDistance;
    for (engine::GameObject* coin : coins) {
        const glm::vec2 at = coin->GetComponent<engine::RectTransform>()->AnchoredPosition();
        // Start offsets are whole numbers from -240 to 239 on one horizontal line, hence the
        // rounding check and y = 0.
        EXPECT_GE(at.x, -240.0f);
        EXPECT_LE(at.x, 239.0f);
        EXPECT_EQ(at.x, std::round(at.x));
        EXPECT_EQ(at.y, 0.0f);
        // Kept in the order of the coins vector, so the later loop can compare each coin with its
        // own start.
        startDistance.push_back(glm::distance(ScreenCentre(*coin), icon));
        EXPECT_LT(std::abs(ScreenCentre(*coin).y - origin.y), 1.0f);
    }
    // Shorter than the shortest flight, so all fifteen coins must still be active, each nearer to
    // the icon than it started.
    Seconds(0.3);
    ASSERT_EQ(Coins().size(), 15u) << "no flight is shorter than 0.4 s";
    for (std::size_t i = 0; i < coins.size(); ++i)
        EXPECT_LT(glm::distance(ScreenCentre(*coins[i]), icon), startDistance[i]);
    // Brings the total to 1.15 s, by which time even the slowest coin must have arrived.
    Seconds(0.85);
    EXPECT_TRUE(Coins().empty()) << "each coin goes back to the pool on arrival";
    EXPECT_EQ(hud->txtMoneyUser->GetText(), std::to_string(10 + 5 * kBase)) << "the last coin refreshes the HUD";
}

TEST_F(RewardPopupTest, TheCoinsFlyOnlyOnceTheRewardedAdHasGone) {
    Open();
    ASSERT_TRUE(engine::Button::Press("btnArrow"));
    // Raises the ad's events by hand instead of calling WatchRewarded(), to look at the state
    // between the reward and the ad's disappearance. The reward alone must neither close the popup
    // nor start a coin.
    ads.Events(platform::AdFormat::Rewarded).OnAdReceivedReward.Raise("2000000000000002", {"gold", 1}, {});
    Frames(1);
    EXPECT_TRUE(Coins().empty()) << "the ad still covers the game";
    EXPECT_TRUE(Showing());
    ads.Events(platform::AdFormat::Rewarded).OnAdHidden.Raise("2000000000000002", {});
    // No frame is stepped after the event, so the burst has to start inside its handler.
    EXPECT_EQ(Coins().size(), 15u);
    EXPECT_FALSE(Showing());
}

// Depth-first search that tests the root itself first and returns the first match, or null. It
// does not look at active state, so hidden objects are found too; with duplicate names the earlier
// one in child order wins.
engine::GameObject* FindIn(engine::GameObject& root, const std::string& name) {
    if (root.Name() == name) return &root;
    for (engine::Transform* child : root.GetTransform().Children())
        if (engine::GameObject* found = FindIn(child->GetGameObject(), name)) return found;
    return nullptr;
}

// Strict comparisons, so rectangles that only share an edge do not overlap: one ending at x = 100
// and one starting at 100 are apart.
bool Overlap(const engine::UIRect& a, const engine::UIRect& b) {
    return a.min.x < b.Max().x && b.min.x < a.Max().x && a.min.y < b.Max().y && b.min.y < a.Max().y;
}

bool Inside(const engine::UIRect& inner, const engine::UIRect& outer) {
    // Half a pixel of tolerance, so rounding in the layout does not fail an edge that lines up.
    constexpr float kSlack = 0.5f;
    return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
           inner.Max().x <= outer.Max().x + kSlack && inner.Max().y <= outer.Max().y + kSlack;
}

TEST_F(RewardPopupTest, TheMrecHasAPlaceOfItsOwnBelowTheArrowStripAtEveryWindowShape) {
    const char* const parts[] = {"Balance", "Title", "Subtitle", "txtGoldPlus", "Hint",
                                 "ZoneBar", "Arrow", "btnArrow", "btnContinue"};
    // Tall and wide windows, because the scale and the room left for the MREC change with the
    // shape. Each pass reuses the one popup.
    for (const glm::ivec2 window : {glm::ivec2{540, 960}, glm::ivec2{720, 1280}, glm::ivec2{720, 1600},
                                    glm::ivec2{1280, 720}, glm::ivec2{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(window.x) + "x" + std::to_string(window.y));
        // Resized before opening, so the MREC is placed for this window and not for the previous
        // one.
        world->GetSystem<engine::InputSystem>().SetScreenSize(window.x, window.y);
        Open();
        Frames(1);
        const glm::vec2 size(window);
        const auto placed = ads.places.find(platform::AdFormat::Mrec);
        ASSERT_NE(placed, ads.places.end());
        // The double records a position and a size, which is the order UIRect takes them in.
        const engine::UIRect mrec{placed->second.first, placed->second.second};
        // Screen pixels per canvas unit at this window size; it turns layout heights into the
        // pixels the rectangles use.
        const float unit = canvas->GetComponent<engine::Canvas>()->ScaleFactor(size);
        const engine::UIRect above{{0.0f, mt::PopupRVGoldLayout::kBannerHeight * unit}, {size.x, size.y}};
        EXPECT_TRUE(Inside(mrec, above)) << "on screen, clear of the banner";
        // 300 by 250 is a ratio of 1.2, so a scaled MREC must have shrunk equally in both
        // directions.
        EXPECT_NEAR(mrec.size.x / mrec.size.y, 300.0f / 250.0f, 0.01f) << "the MREC keeps its shape";
        // At least half its nominal height, which is 125 canvas units turned into pixels.
        EXPECT_GE(mrec.size.y, 0.5f * 250.0f * unit) << "and stays readable";
        const engine::UIRect strip = engine::UISystem::Current().ScreenRectOf(arrow->GetGameObject()).value();
        // Screen y grows upwards here, so "below" means that the MREC's top edge is no higher than
        // the strip's bottom edge.
        EXPECT_LE(mrec.Max().y, strip.min.y) << "below the arrow strip";
        for (const char* name : parts) {
            SCOPED_TRACE(name);
            const engine::GameObject* part = FindIn(popup->GetGameObject(), name);
            ASSERT_NE(part, nullptr);
            const engine::UIRect rect = engine::UISystem::Current().ScreenRectOf(*part).value();
            EXPECT_TRUE(Inside(rect, above)) << "all of it on screen, above the banner";
            EXPECT_FALSE(Overlap(rect, mrec)) << "nothing of the popup under the MREC";
        }
        // Continue is pressable where it is drawn: the topmost receiver at its centre is the button.
        const glm::vec2 at = ScreenCentre(popup->btnContinue->GetGameObject());
        // Pressing by name does not depend on where the button is drawn, so a raycast checks that
        // nothing covers its centre.
        engine::Component* receiver = world->GetSystem<engine::EventSystem>().Raycast(at).receiver;
        EXPECT_EQ(receiver, static_cast<engine::Component*>(popup->btnContinue.Get()));
        // Closes the popup, so the next window size starts with a real opening.
        ASSERT_TRUE(engine::Button::Press("btnContinue"));
    }
}

TEST_F(RewardPopupTest, WithoutAReadyAdTheButtonOnlyClicks) {
    ads.ready[platform::AdFormat::Rewarded] = false;
    Open();
    const int clicks = Clicks();
    ASSERT_TRUE(engine::Button::Press("btnArrow"));
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_TRUE(Showing());
    // The key itself must be missing: even a stored zero would mean that the press had touched the
    // balance.
    EXPECT_FALSE(save->KeyExists("Coin"));
    EXPECT_TRUE(Coins().empty());
    EXPECT_EQ(os.toasts, std::vector<std::string>{"No video available right now"});
}

TEST_F(RewardPopupTest, MultiplyShowsTheMultipleOfTheBaseAndNothingAfterContinue) {
    Open();
    popup->MultiplyAmountGold(3);
    EXPECT_EQ(popup->txtGoldSeeAds->GetText(), "150");
    ASSERT_TRUE(engine::Button::Press("btnContinue"));
    // Continue leaves the base at zero, so a late call from the arrow shows 3 * 0 = 0 and not the
    // 150 from before.
    popup->MultiplyAmountGold(3);
    EXPECT_EQ(popup->txtGoldSeeAds->GetText(), "0");
}

// x is a position of the arrow along the bar, with 0 at the centre.
struct ZoneCase {
    float x;
    int multiplier;
};

class RewardArrowZone : public RewardPopupTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(RewardArrowZone, TheZoneUnderTheArrowSetsTheAdButtonsGold) {
    Open();
    // No frame follows, so the amount and the button's text must both be updated within the call.
    arrow->MoveTo(GetParam().x);
    EXPECT_EQ(popup->amountGoldPlusAds, GetParam().multiplier * kBase);
    EXPECT_EQ(popup->txtGoldSeeAds->GetText(), std::to_string(GetParam().multiplier * kBase));
}

// The zones mirror each other around the centre: x5 in the middle, still in force at 50, then x3
// and x2 towards either end.
INSTANTIATE_TEST_SUITE_P(Zones, RewardArrowZone,
                         ::testing::Values(ZoneCase{-250.0f, 2}, ZoneCase{-110.0f, 3}, ZoneCase{0.0f, 5},
                                           ZoneCase{50.0f, 5}, ZoneCase{110.0f, 3}, ZoneCase{250.0f, 2}));

TEST_F(RewardPopupTest, ArrowSweepsTheWholeBarBothWaysAndPassesEveryZone) {
    Open();
    std::set<std::string> shown;
    float lowest = 0.0f, highest = 0.0f;
    // 180 frames of 1/60 s make three seconds, long enough for the arrow to reach both ends.
    for (int frame = 0; frame < 180; ++frame) {
        Frames(1);
        const float x = arrow->GetGameObject().GetComponent<engine::RectTransform>()->AnchoredPosition().x;
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
        shown.insert(popup->txtGoldSeeAds->GetText());
    }
    EXPECT_GE(lowest, -270.0f);
    EXPECT_LE(highest, 270.0f);
    // The sweep must stay within 270 on either side yet pass 250, so stopping short of an end
    // fails as well.
    EXPECT_LT(lowest, -250.0f);
    EXPECT_GT(highest, 250.0f);
    // Compared as a whole set: a missing zone fails, and so does any other amount appearing for a
    // single frame.
    EXPECT_EQ(shown, (std::set<std::string>{"100", "150", "250"}));
}

struct NameCase {
    const char* name;
    int number;
};

TEST(ArrowZoneNumber, ReadsTheMultiplierFromTheZonesName) {
    // A valid name is an x in either case followed by digits alone. No digits, no x, or a letter
    // after the digits gives 0 instead of a partial number, so "x3b" is not read as 3.
    const NameCase cases[] = {{"x2", 2}, {"x10", 10}, {"X3", 3}, {"xNumber", 0}, {"x", 0}, {"2", 0}, {"x3b", 0}};
    // A plain TEST has no fixture to supply a world, so it makes one for the objects created
    // below.
    engine::World world;
    for (const NameCase& c : cases)
        EXPECT_EQ(mt::Arrow::ZoneNumber(*engine::GameObject::Create(c.name)), c.number) << c.name;
}

} // namespace
} // namespace mttest
