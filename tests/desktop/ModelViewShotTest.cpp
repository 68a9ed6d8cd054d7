// The committed models drawn in an offscreen window: the finished view shows the whole model clear of the HUD, the
// chosen part lies in the free area.
#include "DesktopFixture.h"

#include "catalogue/PopupChooseModelController.h"
#include "catalogue/PrefabItemModel.h"
#include "core/DataModel.h"
#include "core/DataPartTheModel.h"
#include "core/GamePlayController.h"
#include "core/ModelController.h"
#include "core/PartTheModel.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PrefsStore.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "game/services/FakeServices.h"
#include "platform/Network.h"
#include "scenes/GameScene.h"
#include "scenes/GameScenes.h"
#include "view/CameraFollow.h"
#include "view/PopupUIGamePlay.h"
#include "view/ViewArea.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <optional>

namespace {

using desktop_test::Png;
using desktop_test::ReadPng;
using mt::TypeModel;

// The tests advance the game by this fixed step and not by the clock, so half a second is about 30
// frames on a slow machine too.
constexpr double kFrame = 1.0 / 60.0;

// Where two pictures of one moment differ: the pixels of what was hidden for the second.
struct Footprint {
    // The bounds start inside out, so the first differing pixel sets both of them. If there is
    // none, min.x stays above max.x, and that is what Empty tests. Both bounds are inclusive.
    glm::ivec2 min{INT32_MAX};
    glm::ivec2 max{INT32_MIN};
    bool Empty() const { return min.x > max.x; }
};

// Pixels from the bottom left, as the engine counts them.
Footprint Differences(const Png& with, const Png& without) {
    // The loops run over the size of the first picture, so both have to come from the same window.
    Footprint f;
    for (int y = 0; y < with.height; ++y)
        for (int x = 0; x < with.width; ++x) {
            const glm::vec2 p(x, y);
            // One channel off by more than 0.04, about 10 steps of 255, is enough to count a
            // pixel. Smaller differences are taken as noise, which would otherwise stretch the
            // footprint.
            if (glm::any(glm::greaterThan(glm::abs(with.At(p) - without.At(p)), glm::vec3(0.04f)))) {
                f.min = glm::min(f.min, glm::ivec2(x, y));
                f.max = glm::max(f.max, glm::ivec2(x, y));
            }
        }
    return f;
}

// The name goes into the picture's file name and into the test's name. GoogleTest therefore needs
// it to be unique within its suite and made of letters, digits and underscores only.
struct ShotCase {
    const char* name;
    TypeModel model;
    glm::ivec2 window;
};

// Runs the game scene in a window of the case's size, on save files of its own. A test first sets
// the state with Progress, then opens the model with Open, and only then measures it with
// FootprintOf.
class ModelViewShotTest : public ::testing::TestWithParam<ShotCase> {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folders.
        // What an earlier process with the same id may have left is removed first, so each case
        // starts without saved progress.
        dir = std::filesystem::temp_directory_path() / ("mt-view-shots-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        save = std::make_unique<engine::SaveStore>(dir / "save.json");
        prefs = std::make_unique<engine::PrefsStore>(dir / "prefs.json");
        // The stores and the services below are made current before the world and its scene exist,
        // so the scene finds them from its first moment.
        engine::SaveStore::SetCurrent(save.get());
        engine::PrefsStore::SetCurrent(prefs.get());
        save->Save("KeyTut", true); // no hints over the model
        save->Save("KeyRating", true);
        platform::AdMediation::SetCurrent(&ads);
        platform::Network::SetInternetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        engine::Resources::Clear();
        world = std::make_unique<engine::World>();
        mt::RegisterGameScenes(*world);
        platform::DesktopOptions options;
        options.width = GetParam().window.x;
        options.height = GetParam().window.y;
        session = std::make_unique<platform::DesktopSession>(*world, options);
        world->LoadScene(mt::GameScene::kBuildIndex);
        Seconds(0.5);
    }
    void TearDown() override {
        // The game is taken through losing focus, pausing and quitting while its stores are still
        // current, so anything it saves on the way out has a place to go.
        world->SendApplicationFocus(false);
        world->SendApplicationPause(true);
        world->Quit();
        // The session was built on the world and has to go before it.
        session.reset();
        world.reset();
        SDL_Quit();
        // These globals point at members of the fixture, which are about to be destroyed, so they
        // are cleared for the next case.
        platform::AdMediation::SetCurrent(nullptr);
        engine::SaveStore::SetCurrent(nullptr);
        engine::PrefsStore::SetCurrent(nullptr);
        std::filesystem::remove_all(dir);
    }

    void Seconds(double s) {
        for (double t = 0; t < s; t += kFrame)
            session->Frame(kFrame);
    }
    static mt::GameScene& Scene() { return *mt::GameScene::Current(); }

    // Colours every part before `firstLeft` in the live progress tree; the rest wait, the
    // first of them shown. All coloured makes the model finished.
    void Progress(TypeModel type, int firstLeft) {
        // The number of parts comes from the model's prefab. A firstLeft beyond it, such as the
        // 1000 used for the finished view, simply means that every part is coloured.
        const auto* templ = engine::Resources::Load<mt::ModelController>("PrefabModel/" + mt::TypeModelName(type));
        ASSERT_NE(templ, nullptr);
        auto record = std::make_shared<mt::DataModel>();
        for (int i = 0; i < templ->PartCount(); ++i) {
            const mt::PartTheModel* part = templ->PartAt(i);
            // A coloured part lists all its marble indices, so one with three marbles gets 0, 1,
            // 2. A part still to be done gets an empty list.
            std::vector<int> ids(i < firstLeft ? part->MarblesList.size() : 0u);
            std::iota(ids.begin(), ids.end(), 0);
            auto data = std::make_shared<mt::DataPartTheModel>();
            // With firstLeft = 2, parts 0 and 1 are shown and coloured, part 2 is shown but empty,
            // and part 3 is not shown yet.
            data->SetDataPartTheModel(ids, i <= firstLeft);
            record->DataPartTheModel[part->typePart] = data;
        }
        record->SetDataModel(record->DataPartTheModel, true, true, firstLeft >= templ->PartCount());
        // Replaces the model's whole record, so this has to happen before Open for the opened
        // model to show it.
        Scene().menu->dataUserAllModel.DataAll[type] = record;
    }
    void Open(TypeModel type) {
        // Goes through the item's own button in the menu, so the model opens the way it does for a
        // player. A model without an item makes at() throw.
        ASSERT_TRUE(Scene().menu->ListPrefabItemModels.at(type)->Button->Click());
        Seconds(2.0); // parts slid in, rig arrived, reset view done
    }

    // The picture as it is, and the footprint of what `hide` takes away from it.
    Footprint FootprintOf(engine::GameObject& hide, const std::string& shot) {
        // No frame is stepped between the two captures, so the game does not move on and the
        // hidden object is what differs. It is switched on again before the comparison, which
        // leaves the scene as it was. Only the first picture goes to the folder for kept shots.
        const auto with = ShotDir() / (shot + ".png");
        const auto without = dir / (shot + "-without.png");
        EXPECT_TRUE(session->Capture(with));
        hide.SetActive(false);
        EXPECT_TRUE(session->Capture(without));
        hide.SetActive(true);
        return Differences(ReadPng(with), ReadPng(without));
    }

    // The lowest edge of the top bar, in pixels from the bottom.
    float TopBarBottom() const {
        // Starts at the top of the window, so with nothing visible in the bar the whole height
        // counts as free. Elements that are gone, inactive or without a rectangle are passed over.
        // Lower edges at 1180 and 1150 give 1150.
        float bottom = static_cast<float>(GetParam().window.y);
        for (const auto& handle : Scene().hud->ViewArea->above)
            if (const engine::GameObject* object = handle.Get(); object && object->ActiveInHierarchy())
                if (auto rect = engine::UISystem::Current().ScreenRectOf(*object))
                    bottom = std::min(bottom, rect->min.y);
        return bottom;
    }

    std::filesystem::path ShotDir() const {
        // With the variable set, the pictures outlive the test; otherwise they go into the
        // temporary folder that TearDown deletes.
        const char* keep = std::getenv("MT_SCREENSHOT_DIR");
        return keep ? std::filesystem::path(keep) : dir;
    }

    std::filesystem::path dir;
    std::unique_ptr<engine::SaveStore> save;
    std::unique_ptr<engine::PrefsStore> prefs;
    mttest::FakeAdMediation ads;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<platform::DesktopSession> session;
};

// An empty class of its own, so that this test can be given a different list of models and windows
// from the one for the last part.
class FinishedView : public ModelViewShotTest {};

TEST_P(FinishedView, ShowsTheWholeModelClearOfTheTopBarAndTheEdges) {
    const ShotCase& c = GetParam();
    Progress(c.model, 1000);
    Open(c.model);
    // Shows that the model was opened as a finished one, so that the view measured below is the
    // finished view and not the one for colouring.
    ASSERT_TRUE(Scene().hud->GroupShowWin->ActiveInHierarchy());
    const Footprint model = FootprintOf(*Scene().gamePlay->transformModel.Get(), std::string("finished-") + c.name);
    // Has to stop the test: the inside-out bounds of an empty footprint would pass all three
    // comparisons that follow.
    ASSERT_FALSE(model.Empty()) << "the model is drawn";
    EXPECT_LT(static_cast<float>(model.max.y), TopBarBottom()) << "a model pixel lies in the top bar's band";
    // Pixel 0 is the first column, so a model that reaches it may be cut off there. The last
    // column is c.window.x - 1.
    EXPECT_GT(model.min.x, 0) << "the model touches the left edge";
    EXPECT_LT(model.max.x, c.window.x - 1) << "the model touches the right edge";
    // Framed, not lost in the middle: it fills the free area's height or its width.
    const engine::UIRect area = Scene().rig->FreeArea();
    const glm::vec2 size = glm::vec2(model.max - model.min);
    // The larger of the two shares counts, because a tall model is limited by the height and a
    // wide one by the width. A model of 600 by 500 in an area of 700 by 1000 has shares of 0.86
    // and 0.5 and passes.
    EXPECT_GT(std::max(size.x / area.size.x, size.y / area.size.y), 0.7f) << "an empty band is left";
}

INSTANTIATE_TEST_SUITE_P(Models, FinishedView,
                         ::testing::Values(ShotCase{"MyHouse_720x1280", TypeModel::MyHouse, {720, 1280}},
                                           ShotCase{"MyHouse_720x1600", TypeModel::MyHouse, {720, 1600}},
                                           ShotCase{"Siren_Head_720x1280", TypeModel::Siren_Head, {720, 1280}},
                                           ShotCase{"Siren_Head_720x1600", TypeModel::Siren_Head, {720, 1600}},
                                           ShotCase{"MyHouse_1280x720", TypeModel::MyHouse, {1280, 720}},
                                           ShotCase{"Siren_Head_1920x1080", TypeModel::Siren_Head, {1920, 1080}},
                                           ShotCase{"Siren_Head_540x960", TypeModel::Siren_Head, {540, 960}}),
                         [](const auto& shotInfo) { return std::string(shotInfo.param.name); });

class LastPart : public ModelViewShotTest {};

TEST_P(LastPart, LiesInTheFreeAreaWhileItIsColoured) {
    const ShotCase& c = GetParam();
    mt::ModelController* templ = nullptr;
    {
        templ = engine::Resources::Load<mt::ModelController>("PrefabModel/" + mt::TypeModelName(c.model));
        ASSERT_NE(templ, nullptr);
    }
    const int last = templ->PartCount() - 1;
    // Everything before the last part is coloured, so the last one is the only part left and has
    // to be the chosen one after opening.
    Progress(c.model, last);
    Open(c.model);
    mt::PartTheModel* part = Scene().gamePlay->ChosenPart();
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(part->Index, last);
    // Only the part itself is hidden for the second picture, so the footprint holds the pixels
    // where it is really seen. What other parts cover does not count.
    const Footprint seen = FootprintOf(part->GetGameObject(), std::string("last-part-") + c.name);
    ASSERT_FALSE(seen.Empty()) << "the part is drawn";
    const engine::UIRect area = Scene().rig->FreeArea();
    // The area's edges can fall between pixels while the footprint is in whole ones, so one pixel
    // of slack is given on each side.
    EXPECT_GE(static_cast<float>(seen.min.x), area.min.x - 1.0f);
    EXPECT_GE(static_cast<float>(seen.min.y), area.min.y - 1.0f);
    EXPECT_LE(static_cast<float>(seen.max.x), area.Max().x + 1.0f);
    EXPECT_LE(static_cast<float>(seen.max.y), area.Max().y + 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Models, LastPart,
                         ::testing::Values(ShotCase{"Siren_Head_720x1280", TypeModel::Siren_Head, {720, 1280}},
                                           ShotCase{"Siren_Head_720x1600", TypeModel::Siren_Head, {720, 1600}},
                                           ShotCase{"Siren_Head_1280x720", TypeModel::Siren_Head, {1280, 720}}),
                         [](const auto& shotInfo) { return std::string(shotInfo.param.name); });

} // namespace
