// The headless game-scene fixture.
#include "game/scenes/SceneFixture.h"

#include "catalogue/OwnModelLibrary.h"
#include "catalogue/PopupChooseModelController.h"
#include "catalogue/PrefabItemModel.h"
#include "catalogue/SaveRecordChecks.h"
#include "core/ColorBucketController.h"
#include "core/GamePlayController.h"
#include "core/ModelController.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/CameraRays.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "platform/Network.h"
#include "scenes/FixtureCatalogue.h"
#include "scenes/GameScene.h"
#include "scenes/GameScenes.h"
#include "scenes/StartupScene.h"
#include "screens/PopupWellCome.h"
#include "view/PopupUIGamePlay.h"

#include <algorithm>
#include <atomic>

namespace mttest {

// Drives the game scene in fixed steps of one sixtieth of a second and gives tests short ways to
// act on it and look inside. SetUp prepares a fresh folder, a log sink, the network state and the
// haptics; Launch then builds the stores, the world and the scripted input. The accessors start
// from the current GameScene, so they need a launched world. Progress passes from one run to the
// next through the files in dir. The current stores, haptics and log sinks are shared by the whole
// process, so Shutdown and TearDown take them out again.
void SceneFixture::SetUp() {
    static std::atomic<int> serial{0};
    // The process id keeps parallel test processes apart, the serial the tests within one process.
    dir = std::filesystem::temp_directory_path() /
          ("mt-scene-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    sink_ = std::make_shared<spdlog::sinks::ostream_sink_mt>(log_);
    engine::Log::Get().sinks().push_back(sink_);
    platform::Network::SetInternetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    platform::Haptics::SetCurrent(&haptics);
    Launch();
}

// The world quits first, while its folder, haptics and log sink still exist.
void SceneFixture::TearDown() {
    Shutdown();
    platform::Haptics::SetCurrent(nullptr);
    auto& sinks = engine::Log::Get().sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
    std::filesystem::remove_all(dir);
}

void SceneFixture::Launch() {
    Shutdown();
    save = std::make_unique<engine::SaveStore>(dir / "save.json", engine::SaveStore::kDefaultMaxFileBytes,
                                               mt::SaveRecordChecks::All());
    prefs = std::make_unique<engine::PrefsStore>(dir / "prefs.json");
    engine::SaveStore::SetCurrent(save.get());
    engine::PrefsStore::SetCurrent(prefs.get());
    // Loaded resources are not owned by the world, so without this a restart would find those of
    // the previous run.
    engine::Resources::Clear();
    world = std::make_unique<engine::World>();
    mt::RegisterGameScenes(*world);
    if (!realCatalogue) mt::FixtureCatalogue::Register(); // the small models these scenarios are written for
    mt::OwnModelLibrary::Scan();                          // none unless a test gave the library a folder
    world->LoadScene(fromStartup ? mt::StartupScene::kBuildIndex : mt::GameScene::kBuildIndex);
    input = std::make_unique<engine::ScriptedInput>(*world);
    Frames(1);
    if (!fromStartup) return;
    // A failed assertion leaves only Launch; the calling test runs on.
    ASSERT_TRUE(
        StepUntil([&] { return world->ActiveScene() == mt::GameScene::kBuildIndex && mt::GameScene::Current(); },
                  mt::PopupWellCome::kWaitSeconds + 1.0));
    Frames(1); // the game scene's first frame
}

// The input refers to the world and goes before it. The stores outlive the world and are closed
// only once no current pointer leads to them. Without a world the call does nothing, so Launch and
// TearDown may both make it.
void SceneFixture::Shutdown() {
    if (!world) return;
    world->SendApplicationFocus(false);
    world->SendApplicationPause(true);
    world->Quit();
    input.reset();
    world.reset();
    engine::SaveStore::SetCurrent(nullptr);
    engine::PrefsStore::SetCurrent(nullptr);
    save.reset();
    prefs.reset();
}

void SceneFixture::Frames(int n) {
    for (int i = 0; i < n; ++i)
        world->Step(kFrame);
}

// Rounds to the nearest frame: 0.5 s gives 30 frames, 0.005 s gives none.
void SceneFixture::Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }

// The condition is checked before each step, so one that already holds costs no frame; the check
// after the loop sees the result of the last step.
bool SceneFixture::StepUntil(const std::function<bool()>& condition, double maxSeconds) {
    for (double t = 0; t <= maxSeconds; t += kFrame) {
        if (condition()) return true;
        world->Step(kFrame);
    }
    return condition();
}

mt::GameScene& SceneFixture::Scene() const { return *mt::GameScene::Current(); }
mt::GamePlayController& SceneFixture::Play() const { return *Scene().gamePlay.Get(); }
mt::PopupChooseModelController& SceneFixture::Menu() const { return *Scene().menu.Get(); }
mt::ModelController* SceneFixture::Model() const { return Play().model.Get(); }
mt::PartTheModel* SceneFixture::Part(int index) const { return Model() ? Model()->PartAt(index) : nullptr; }

mt::ItemColorBucket* SceneFixture::Bucket(int index) const {
    return Scene().hud->colorBucketController->ColorBucket.at(static_cast<std::size_t>(index)).Get();
}

std::shared_ptr<mt::DataModel> SceneFixture::Record(mt::TypeModel type) const {
    return Menu().dataUserAllModel.Find(type);
}

// Replaces the whole record of this model and leaves the other models' records alone. The restart
// at the end destroys the scene, so references taken from it earlier are no longer valid.
void SceneFixture::Seed(mt::TypeModel type, const std::map<mt::TypePart, SeedPart>& parts, bool isDone) {
    auto record = std::make_shared<mt::DataModel>();
    for (const auto& [slot, part] : parts) {
        auto data = std::make_shared<mt::DataPartTheModel>();
        data->SetDataPartTheModel(part.ids, part.isShow);
        record->DataPartTheModel[slot] = data;
    }
    // The third argument below is true only if Part_1 is given with at least one id; a Part_1 with
    // an empty list counts like a missing one.
    const auto first = parts.find(mt::TypePart::Part_1);
    record->SetDataModel(record->DataPartTheModel, true, first != parts.end() && !first->second.ids.empty(), isDone);
    Menu().dataUserAllModel.DataAll[type] = record;
    Menu().SaveDataUser();
    Launch();
}

void SceneFixture::Open(mt::TypeModel type) {
    auto* tile = Menu().ListPrefabItemModels.at(type).Get();
    ASSERT_NE(tile, nullptr);
    ASSERT_TRUE(tile->Button->Click());
    Frames(1);
}

// The frame passes even if no button reacted.
bool SceneFixture::Press(const std::string& name) {
    const bool reacted = engine::Button::Press(name);
    Frames(1);
    return reacted;
}

void SceneFixture::Leave() {
    ASSERT_TRUE(Scene().hud->BtnBack->Click());
    Frames(1);
}

glm::vec2 SceneFixture::WindowPos(const mt::Marbles& marble) const {
    const glm::vec2 size(engine::Input::ScreenWidth(), engine::Input::ScreenHeight());
    const glm::vec3 p = engine::WorldToScreenPoint(*Scene().camera.Get(), marble.GetTransform().Position(), size);
    // The projected y counts from the bottom edge: in a window 1000 high, 300 becomes 700.
    return {p.x, size.y - p.y};
}

// A missing part gives 0, just like a part with nothing claimed.
int SceneFixture::Claimed(int partIndex) const {
    const mt::PartTheModel* part = Part(partIndex);
    if (part == nullptr) return 0;
    return static_cast<int>(std::count_if(part->MarblesList.begin(), part->MarblesList.end(),
                                          [](const auto& m) { return m && m->isFillColor; }));
}

// Counts lines, not occurrences, and goes on across restarts because Launch keeps the log.
int SceneFixture::LogCount(const std::string& text) const {
    std::istringstream lines(log_.str());
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.find(text) != std::string::npos) ++count;
    return count;
}

} // namespace mttest
