// The finish heard through the mixer: the last landing's win sound plays, whatever else sounds in the same frame.
#include "DesktopFixture.h"

#include "catalogue/PopupChooseModelController.h"
#include "catalogue/PrefabItemModel.h"
#include "core/DataModel.h"
#include "core/DataPartTheModel.h"
#include "core/GamePlayController.h"
#include "engine/input/InputSystem.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PrefsStore.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Button.h"
#include "platform/Network.h"
#include "scenes/GameScene.h"
#include "scenes/GameScenes.h"
#include "support/FixtureCatalogue.h"
#include "view/PopupUIGamePlay.h"

#include <unistd.h>

#include <algorithm>
#include <functional>

namespace {

// The length passed to each session frame. Time in the test runs by counted frames, so a limit of
// 3 seconds is about 180 frames, however fast the machine is.
constexpr double kFrame = 1.0 / 60.0;

// Runs the real game scenes with the fixture catalogue in a desktop session, with saves and
// preferences in a temporary directory. The test prepares a nearly finished model, taps once and
// watches the mixer and the win screen frame by frame.
class WinSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's files; the
        // removal below clears what an earlier process with the same id may have left.
        dir = std::filesystem::temp_directory_path() / ("mt-winsound-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        save = std::make_unique<engine::SaveStore>(dir / "save.json");
        prefs = std::make_unique<engine::PrefsStore>(dir / "prefs.json");
        // The current stores are set before the world and its scenes exist, so the game's code
        // finds them from its first frame. The fixture keeps ownership.
        engine::SaveStore::SetCurrent(save.get());
        engine::PrefsStore::SetCurrent(prefs.get());
        platform::Network::SetInternetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        engine::Resources::Clear();
        world = std::make_unique<engine::World>();
        mt::RegisterGameScenes(*world);
        mt::FixtureCatalogue::Register();
        platform::DesktopOptions options;
        options.width = 360;
        options.height = 640;
        session = std::make_unique<platform::DesktopSession>(*world, options);
        // Scenes and catalogue must be registered, and the session made, before the scene is
        // loaded.
        world->LoadScene(mt::GameScene::kBuildIndex);
        Frames(2);
    }
    // The order matters: the world quits while its session and stores still exist, the session
    // goes before the world it was built on, and the current stores are unset before their owners
    // are destroyed.
    void TearDown() override {
        world->Quit();
        session.reset();
        world.reset();
        SDL_Quit();
        engine::SaveStore::SetCurrent(nullptr);
        engine::PrefsStore::SetCurrent(nullptr);
        std::filesystem::remove_all(dir);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            session->Frame(kFrame);
    }
    // The condition is tested before each frame and once more at the end, so the result of the
    // last frame counts too. It is asked again after it has come true, so it has to stay true.
    bool StepUntil(const std::function<bool()>& condition, double seconds) {
        for (double t = 0; t <= seconds && !condition(); t += kFrame)
            session->Frame(kFrame);
        return condition();
    }

    std::filesystem::path dir;
    std::unique_ptr<engine::SaveStore> save;
    std::unique_ptr<engine::PrefsStore> prefs;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<platform::DesktopSession> session;
};

TEST_F(WinSoundTest, TheLastLandingPlaysTheWinSoundAlongsideTheOthers) {
    // The fixture heart with one marble of its last part left.
    mt::GameScene& scene = *mt::GameScene::Current();
    auto record = std::make_shared<mt::DataModel>();
    const std::vector<std::pair<mt::TypePart, std::vector<int>>> parts = {{mt::TypePart::Part_1, {0, 1, 2, 3, 4, 5}},
                                                                          {mt::TypePart::Part_2, {0, 1, 2, 3}},
                                                                          {mt::TypePart::Part_3, {0, 1}}};
    for (const auto& [slot, ids] : parts) {
        auto data = std::make_shared<mt::DataPartTheModel>();
        data->SetDataPartTheModel(ids, true);
        record->DataPartTheModel[slot] = data;
    }
    record->SetDataModel(record->DataPartTheModel, true, true, false);
    // The progress has to be in the user's data before the item is clicked on the next line.
    scene.menu->dataUserAllModel.DataAll[mt::TypeModel::Heart] = record;
    ASSERT_TRUE(scene.menu->ListPrefabItemModels.at(mt::TypeModel::Heart)->Button->Click());
    Frames(30);

    // A tap at the middle of the window, held for two frames. It goes straight to the input
    // system, not through SDL events.
    world->GetSystem<engine::InputSystem>().PointerDown(0, {180.0f, 320.0f});
    Frames(2);
    world->GetSystem<engine::InputSystem>().PointerUp(0, {180.0f, 320.0f});
    bool heard = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            const std::vector<std::string> sounding = session->Audio().SoundingNow();
            // Remembered once heard, because the sound may be over before the win screen shows, or
            // start after it. It is updated before the return, so an inactive screen does not skip
            // the listening.
            heard = heard || std::count(sounding.begin(), sounding.end(), "Win") > 0;
            return scene.hud->fxWin->GetGameObject().ActiveSelf() && heard;
        },
        3.0))
        << "the win screen shows and its sound is heard";
}

} // namespace
