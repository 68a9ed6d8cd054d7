// A returning player's cold start with the local ad network: one full-screen ad before the first colouring, and its
// close paces the next.
#include "catalogue/PopupChooseModelController.h"
#include "catalogue/PrefabItemModel.h"
#include "catalogue/ProcessController.h"
#include "core/GamePlayController.h"
#include "engine/ui/Button.h"
#include "game/scenes/SceneFixture.h"
#include "platform/Settings.h"
#include "platform/local/AdOverlay.h"
#include "platform/local/LocalAdNetwork.h"

namespace mttest {
namespace {

using mt::TypeModel;
using mt::TypePart;
using platform::AdFormat;

platform::AdNetworkConfig QuickFill() {
    platform::AdNetworkConfig config;
    config.initSeconds = 0.1;
    config.loadSeconds = 0.1;
    config.fillRate = 1.0;
    config.failureRate = 0.0;
    config.seed = 3;
    return config;
}

class ColdStartAdsTest : public SceneFixture {
protected:
    ColdStartAdsTest() {
        fromStartup = true;
        platform::Settings::SetCurrent(platform::Settings::Placeholders());
        NewNetwork();
    }
    // Each run of the program starts its own ad service, as a process does.
    void NewNetwork() {
        network = std::make_unique<platform::LocalAdNetwork>(QuickFill());
        platform::AdMediation::SetCurrent(network.get());
        for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen})
            network->Events(format).OnAdDisplayed.Add(
                [this, format](const std::string&, const platform::AdInfo&) { shown.push_back(format); });
    }
    ~ColdStartAdsTest() override { platform::AdMediation::SetCurrent(nullptr); }

    double Now() const { return world->GetClock().Now(); }
    // The player closes the full-screen ad on screen, if any, and the game gets a frame to see it.
    bool CloseAd() {
        if (network->Showing() == nullptr) return false;
        const bool closed = Press(platform::AdOverlay::kCloseButton);
        Frames(1);
        return closed;
    }

    // A returning player (tutorial done) starts the game with two models started; the start's
    // app-open ad is closed as soon as it shows.
    void ColdStart() {
        save->Save<bool>("KeyTut", true);
        NewNetwork();
        Seed(TypeModel::Heart, {{TypePart::Part_1, {{0, 1, 2}, true}}});
        shown.clear();
        NewNetwork();
        Seed(TypeModel::Train, {{TypePart::Part_1, {{0}, true}}}); // the cold start: both tiles show progress
        Frames(2);
        ASSERT_EQ(shown, std::vector<AdFormat>{AdFormat::AppOpen}) << "the start's app-open; the tiles ask for nothing";
        for (const auto& [model, tile] : Menu().ListPrefabItemModels)
            EXPECT_FALSE(tile->ProcessController->asksForInterstitials)
                << mt::TypeModelName(model) << "'s tile only draws";
        EXPECT_TRUE(Play().Process->asksForInterstitials) << "the colouring screen's bar paces";
        ASSERT_TRUE(CloseAd());
    }
    std::size_t Coloured() const {
        return Record(TypeModel::Heart)->DataPartTheModel.at(TypePart::Part_1)->listIdMarblesFillColor.size();
    }
    // One tap, and its marble lands.
    void ColourOne() {
        const std::size_t before = Coloured();
        input->Tap(kOffModel, Now());
        ASSERT_TRUE(StepUntil([&] { return Coloured() > before; }, 5.0));
    }

    std::unique_ptr<platform::LocalAdNetwork> network;
    std::vector<AdFormat> shown;
};

TEST_F(ColdStartAdsTest, BeforeTheFirstColouringOneFullScreenAdHoweverLongThePlayerWaits) {
    ColdStart();
    Seconds(40.0); // longer on the tiles than the capping
    Open(TypeModel::Heart);
    EXPECT_EQ(network->Showing(), nullptr) << "opening a started model shows nothing more";
    ColourOne();
    EXPECT_EQ(shown, std::vector<AdFormat>{AdFormat::AppOpen});
    Leave();
    EXPECT_NE(network->Showing(), nullptr) << "once the player has coloured, the pacing alone decides";
}

TEST_F(ColdStartAdsTest, TheAppOpenCloseStartsTheInterstitialCapping) {
    ColdStart();
    const double closed = Now();
    Open(TypeModel::Heart);
    ColourOne();
    Leave();
    EXPECT_EQ(network->Showing(), nullptr) << Now() - closed << " s after the app-open closed";
    Open(TypeModel::Heart);
    Seconds(closed + 30.0 - Now());
    Leave();
    ASSERT_NE(network->Showing(), nullptr) << "30 s after it";
    EXPECT_EQ(network->Showing()->Format(), AdFormat::Interstitial);
}

} // namespace
} // namespace mttest
