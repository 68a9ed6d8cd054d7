// The reward popup drawn with the local ad network's MREC and banner, at every window shape the game supports.
#include "DesktopFixture.h"

#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/storage/PrefsStore.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"
#include "platform/Network.h"
#include "platform/Settings.h"
#include "platform/local/LocalAdNetwork.h"
#include "screens/PopupRVGold.h"
#include "services/ServicesTemplate.h"

#include <unistd.h>

#include <cstdlib>
#include <functional>

namespace {

using desktop_test::Png;
using desktop_test::ReadPng;

constexpr double kFrame = 1.0 / 60.0;

// Full fill and no failures make every ad request succeed, and the fixed seed keeps runs alike.
// The delays are short next to the 5 seconds the test is ready to wait.
platform::AdNetworkConfig QuickFill() {
    platform::AdNetworkConfig config;
    config.initSeconds = 0.1;
    config.loadSeconds = 0.1;
    config.fillRate = 1.0;
    config.failureRate = 0.0;
    config.seed = 1;
    return config;
}

// Searches depth first, starting with the root itself, and returns the first object of that name,
// or null if there is none. With equal names, the one in the earlier branch wins.
engine::GameObject* FindIn(engine::GameObject& root, const std::string& name) {
    if (root.Name() == name) return &root;
    for (engine::Transform* child : root.GetTransform().Children())
        if (engine::GameObject* found = FindIn(child->GetGameObject(), name)) return found;
    return nullptr;
}

// The comparisons are strict, so rectangles that only touch do not overlap: one that ends at x =
// 100 and one that starts there are still apart.
bool Overlap(const engine::UIRect& a, const engine::UIRect& b) {
    return a.min.x < b.Max().x && b.min.x < a.Max().x && a.min.y < b.Max().y && b.min.y < a.Max().y;
}

// Each case sets up the services, an otherwise empty scene and the popup from scratch for one
// window size, since the layout under test depends on that size.
class RewardPopupShotTest : public ::testing::TestWithParam<glm::ivec2> {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("mt-reward-shot-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        save = std::make_unique<engine::SaveStore>(dir / "save.json");
        prefs = std::make_unique<engine::PrefsStore>(dir / "prefs.json");
        // The stores, the settings and the ad network are made current before the services object
        // is instantiated further down, so it meets them all from its start.
        engine::SaveStore::SetCurrent(save.get());
        engine::PrefsStore::SetCurrent(prefs.get());
        platform::Settings::SetCurrent(platform::Settings::Placeholders());
        platform::AdMediation::SetCurrent(&network);
        platform::Network::SetInternetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        engine::Resources::Clear();
        mt::ServicesTemplate::Register();
        world = std::make_unique<engine::World>();
        // The scene builds nothing itself. Camera, canvas and popup are added by hand below, so
        // the picture holds little besides the popup and the ads.
        world->RegisterScene(0, "Start", [] {});
        platform::DesktopOptions options;
        options.width = GetParam().x;
        options.height = GetParam().y;
        session = std::make_unique<platform::DesktopSession>(*world, options);
        world->LoadScene(0);
        engine::GameObject::DontDestroyOnLoad(
            engine::GameObject::Instantiate(*engine::Resources::Load(mt::ServicesTemplate::kPath)));
        auto* camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
        camera->backgroundColor = {0.82f, 0.89f, 0.99f, 1.0f};
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        // Only kept here; the test activates it once the banner is up.
        popup = mt::PopupRVGold::Build(&canvas->GetTransform());
    }
    void TearDown() override {
        // The world pauses and quits while the session, the stores and the network are all still
        // there. Then the session goes before the world it was built on, and the globals let go of
        // the fixture's members.
        world->SendApplicationPause(true);
        world->Quit();
        session.reset();
        world.reset();
        SDL_Quit();
        platform::AdMediation::SetCurrent(nullptr);
        engine::SaveStore::SetCurrent(nullptr);
        engine::PrefsStore::SetCurrent(nullptr);
        std::filesystem::remove_all(dir);
    }

    bool StepUntil(const std::function<bool()>& condition, double maxSeconds) {
        // The condition is tested before each frame, so one that already holds costs no frame. It
        // is asked once more for the result, so it must be free of side effects. A limit of 5
        // seconds is about 300 frames.
        for (double t = 0; t <= maxSeconds && !condition(); t += kFrame)
            session->Frame(kFrame);
        return condition();
    }
    // The screen rectangle of a drawn ad view's face.
    std::optional<engine::UIRect> ViewRect(const std::string& unit) const {
        // Gives nothing when the unit has no view or the view has no face, so a caller has to
        // check before using the rectangle.
        engine::GameObject* view = network.ViewObject(unit);
        engine::GameObject* face = view ? FindIn(*view, "AdViewFace") : nullptr;
        return face ? engine::UISystem::Current().ScreenRectOf(*face) : std::nullopt;
    }
    std::filesystem::path ShotDir() const {
        const char* keep = std::getenv("MT_SCREENSHOT_DIR");
        return keep ? std::filesystem::path(keep) : dir;
    }

    std::filesystem::path dir;
    std::unique_ptr<engine::SaveStore> save;
    std::unique_ptr<engine::PrefsStore> prefs;
    // A member, so it is there before SetUp passes its address on and, being declared before the
    // world, it is destroyed after it.
    platform::LocalAdNetwork network{QuickFill()};
    std::unique_ptr<engine::World> world;
    std::unique_ptr<platform::DesktopSession> session;
    mt::PopupRVGold* popup = nullptr;
};

TEST_P(RewardPopupShotTest, TheMrecAndTheBannerLeaveEveryPartOfThePopupInSight) {
    const platform::Settings& ids = platform::Settings::Current();
    // The banner is waited for first, so that the popup opens with the banner already in place and
    // both ads are on screen together when the picture is taken.
    ASSERT_TRUE(StepUntil([&] { return network.IsViewVisible(ids.bannerAdUnitId); }, 5.0));
    popup->GetGameObject().SetActive(true);
    ASSERT_TRUE(StepUntil([&] { return network.IsViewVisible(ids.mrecAdUnitId); }, 5.0));
    // One more frame after the MREC has become visible, so that it is laid out and drawn before
    // the capture.
    session->Frame(kFrame);
    const glm::ivec2 window = GetParam();
    const auto file = ShotDir() / ("reward-mrec-" + std::to_string(window.x) + "x" + std::to_string(window.y) + ".png");
    ASSERT_TRUE(session->Capture(file));
    const Png shot = ReadPng(file);
    ASSERT_EQ(shot.width, window.x);

    const auto mrec = ViewRect(ids.mrecAdUnitId);
    const auto banner = ViewRect(ids.bannerAdUnitId);
    // Both rectangles are dereferenced from here on, so a missing one has to end the test.
    ASSERT_TRUE(mrec && banner);
    EXPECT_FALSE(Overlap(*mrec, *banner));
    for (const char* name :
         {"Balance", "Title", "txtGoldPlus", "Hint", "ZoneBar", "Arrow", "btnArrow", "btnContinue"}) {
        SCOPED_TRACE(name);
        // Each name in the list has to exist somewhere under the popup, since the object found is
        // used directly. Parts and ads are all compared as screen rectangles, so it does not
        // matter that they hang in different trees.
        const auto rect = engine::UISystem::Current().ScreenRectOf(*FindIn(popup->GetGameObject(), name));
        ASSERT_TRUE(rect);
        EXPECT_FALSE(Overlap(*rect, *mrec)) << "under the MREC";
        EXPECT_FALSE(Overlap(*rect, *banner)) << "under the banner";
    }
    // What the picture shows at the MREC's centre is the MREC's own face, not the popup.
    const glm::vec3 face = shot.At(mrec->Center() + glm::vec2(0.0f, mrec->size.y * 0.3f));
    EXPECT_NEAR(face.r, 0.2f, 0.05f);
    EXPECT_NEAR(face.b, 0.25f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Windows, RewardPopupShotTest,
                         ::testing::Values(glm::ivec2{540, 960}, glm::ivec2{720, 1280}, glm::ivec2{720, 1600},
                                           glm::ivec2{1280, 720}, glm::ivec2{1920, 1080}),
                         [](const auto& tested) {
                             // Gives names such as 540x960, made of digits and one letter, which
                             // GoogleTest accepts in a test name.
                             return std::to_string(tested.param.x) + "x" + std::to_string(tested.param.y);
                         });

} // namespace
