// --autoplay and --catalogue end to end: the start-up scene, the real tile, taps until done.
#include "app/AutoplayDriver.h"
#include "catalogue/OwnModelLibrary.h"
#include "catalogue/OwnModelProgress.h"
#include "core/DataAllModel.h"
#include "engine/resources/Resources.h"
#include "engine/resources/VoxFile.h"
#include "engine/scene/World.h"
#include "engine/storage/PrefsStore.h"
#include "engine/storage/SaveStore.h"
#include "platform/local/AdOverlayCloser.h"
#include "platform/local/LocalServices.h"
#include "platform/null/NullDriver.h"
#include "scenes/GameScenes.h"
#include "screens/PopupWellCome.h"
#include "support/FixtureCatalogue.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Plays whole runs of the program in a temporary folder and checks the JSON lines printed and the
// records saved. Run builds the stores, the world and the driver anew on each call, so two calls
// in one test act as two starts of the program over the same folder. Stored then reads the save
// file back, which lets a test compare what was reported with what was kept.
class AutoplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart. Tests within one process
        // share the path, so it is emptied before each.
        dir = std::filesystem::temp_directory_path() / ("mt-autoplay-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // The library's folder is static and outlives the fixture, so it is reset before the
        // folder it may point to is deleted.
        mt::OwnModelLibrary::SetFolder({});
        std::filesystem::remove_all(dir);
    }

    // One run of the program as main runs it; the JSON lines it printed. withServices installs
    // the local services of a run (ads included) and closes advertisements as main does.
    std::vector<nlohmann::json> Run(const std::string& model, std::optional<double> seconds = std::nullopt,
                                    bool withServices = false) {
        // Both stores are declared ahead of the world's block, so they outlive the world that uses
        // them. They are locals made current by address, which is why the pointers are set back to
        // null before Run returns.
        engine::SaveStore save(dir / "save.json");
        engine::PrefsStore prefs(dir / "prefs.json");
        engine::SaveStore::SetCurrent(&save);
        engine::PrefsStore::SetCurrent(&prefs);
        // Drops what an earlier Run in the same process loaded, so that this one starts as a new
        // program would.
        engine::Resources::Clear();
        std::unique_ptr<platform::LocalServices> services;
        if (withServices) services = platform::LocalServices::Install(dir, {});
        std::ostringstream out;
        {
            engine::World world;
            mt::RegisterGameScenes(world);
            mt::FixtureCatalogue::Register();
            mt::OwnModelLibrary::Scan(); // none unless the test gave the library a folder
            std::function<int()> adsClosed;
            if (withServices) {
                engine::Handle<platform::AdOverlayCloser> closer = platform::AdOverlayCloser::Create();
                // The handle is captured by value and tested at each call, so once the closer is
                // gone the count reads 0 instead of following a dead object.
                adsClosed = [closer] { return closer ? closer->Closed() : 0; };
            }
            // An EXPECT, because gtest's ASSERT macros return without a value and cannot be used
            // in a function that returns one.
            EXPECT_NE(mt::AutoplayDriver::Start(model, out, adsClosed), nullptr);
            world.LoadScene(0);
            std::atomic<bool> stop{false};
            // A test that names no limit gets 600 seconds, so a run that never completes still
            // ends and fails on its summary.
            platform::NullDriver::Run(world, {std::nullopt, seconds.value_or(600.0)}, stop);
            // The leaving sequence runs inside the block, while the world is alive and the stores
            // are still current, so anything saved during it lands in the test's folder.
            world.SendApplicationFocus(false);
            world.SendApplicationPause(true);
            world.Quit();
        }
        std::vector<nlohmann::json> lines;
        std::istringstream text(out.str());
        // Each line must be a whole JSON value by itself: parse throws on anything else, which
        // fails the test.
        for (std::string line; std::getline(text, line);)
            lines.push_back(nlohmann::json::parse(line));
        engine::SaveStore::SetCurrent(nullptr);
        engine::PrefsStore::SetCurrent(nullptr);
        return lines;
    }

    // Opens a new store on the file, so the answer is what reached the disk and not what a run
    // held in memory.
    mt::DataAllModel Stored() const {
        return engine::SaveStore(dir / "save.json").Load<mt::DataAllModel>("DataAllModel");
    }

    std::filesystem::path dir;
};

// Heart has parts of 6, 4 and 3 marbles: three part lines and one summary make 4 lines, and 6 + 4
// + 3 gives the 13 marbles and 13 taps.
TEST_F(AutoplayTest, ColoursTheModelByTapsReportingEachPartAndTheSummary) {
    const auto lines = Run("Heart");
    ASSERT_EQ(lines.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[static_cast<std::size_t>(i)].at("index"), i);
        EXPECT_EQ(lines[static_cast<std::size_t>(i)].at("slot"), "Part_" + std::to_string(i + 1));
    }
    EXPECT_EQ(lines[0].at("marbles"), 6);
    const auto& summary = lines.back();
    EXPECT_EQ(summary.at("model"), "Heart");
    EXPECT_EQ(summary.at("done"), true);
    EXPECT_EQ(summary.at("parts"), 3);
    EXPECT_EQ(summary.at("marbles"), 13);
    EXPECT_EQ(summary.at("taps"), 13) << "one marble per tap";
    // 13 * 0.5 is 6.5, so the taps must be spread over game time and cannot all land in a few
    // frames.
    EXPECT_GT(summary.at("game_seconds").get<double>(), 13 * 0.5);

    const auto heart = Stored().Find(mt::TypeModel::Heart);
    ASSERT_TRUE(heart);
    EXPECT_TRUE(heart->IsDone);
    EXPECT_TRUE(heart->IsPlay);
    const std::map<mt::TypePart, std::size_t> sizes = {
        {mt::TypePart::Part_1, 6}, {mt::TypePart::Part_2, 4}, {mt::TypePart::Part_3, 3}};
    for (const auto& [slot, count] : sizes) {
        // Sorting a copy leaves the order of colouring free while a missing or repeated id still
        // fails: Part_2, with 4 marbles, must give 0, 1, 2, 3.
        auto ids = heart->DataPartTheModel.at(slot)->listIdMarblesFillColor;
        std::sort(ids.begin(), ids.end());
        std::vector<int> every(count);
        for (std::size_t i = 0; i < count; ++i)
            every[i] = static_cast<int>(i);
        EXPECT_EQ(ids, every) << "every id exactly once";
        EXPECT_TRUE(heart->DataPartTheModel.at(slot)->IsShow);
    }

    const auto again = Run("Heart");
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(again.back().at("done"), true);
    EXPECT_EQ(again.back().at("taps"), 0) << "already done: nothing is coloured";
}

TEST_F(AutoplayTest, ARunCutShortIsContinuedFromTheSavedMarblesByTheNext) {
    // The limit is the welcome popup's wait plus three seconds: enough to colour at least one
    // marble, too little to finish Train's 8.
    const auto first = Run("Train", mt::PopupWellCome::kWaitSeconds + 3.0);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.back().at("done"), false);
    const int coloured = first.back().at("coloured");
    EXPECT_GT(coloured, 0);
    const auto second = Run("Train");
    EXPECT_EQ(second.back().at("done"), true);
    // The second run may tap only what the first left: if 3 were coloured before the cut, exactly
    // 5 taps must follow.
    EXPECT_EQ(coloured + second.back().at("taps").get<int>(), 8);
}

TEST_F(AutoplayTest, ASecondStartPlaysThroughTheAdvertisementsAndColoursToTheEnd) {
    // The temporary stream closes at the end of this statement, so the file is complete before Run
    // installs the services on this folder.
    std::ofstream(dir / "ad-network.json") << R"({"seed": 7})"; // the default network, repeatable
    const auto first = Run("Heart", std::nullopt, true);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.back().at("done"), true);
    const auto second = Run("Train", std::nullopt, true);
    ASSERT_FALSE(second.empty());
    const auto& summary = second.back();
    EXPECT_EQ(summary.at("done"), true);
    EXPECT_EQ(summary.at("coloured"), 8);
    EXPECT_GE(summary.at("ads").get<int>(), 1) << "the app-open of a second start at least";
}

TEST_F(AutoplayTest, AnOwnModelIsColouredByItsName) {
    // Set before Run, whose Scan looks through this folder for models.
    mt::OwnModelLibrary::SetFolder(dir / "models");
    std::filesystem::create_directories(dir / "models");
    engine::VoxScene scene;
    scene.palette = engine::VoxFile::DefaultPalette();
    for (int i = 0; i < 2; ++i) {
        engine::VoxModel& part = scene.models.emplace_back();
        part.size = {3, 1, 1};
        // Two bars of three voxels, at heights 0 and 4 and with colour indices 1 and 2. They come
        // out as two parts, hence 2 part lines plus the summary and 2 * 3 = 6 marbles.
        part.translation = {0, 0, 4 * i};
        for (std::uint8_t x = 0; x < 3; ++x)
            part.voxels.push_back({x, 0, 0, std::uint8_t(1 + i)});
    }
    ASSERT_TRUE(engine::VoxFile::WriteFile(dir / "models" / "Stack.vox", scene, nullptr));
    const auto lines = Run("Stack");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines.back().at("model"), "Stack");
    EXPECT_EQ(lines.back().at("done"), true);
    EXPECT_EQ(lines.back().at("marbles"), 6);
    const auto records = engine::SaveStore(dir / "save.json").Load<mt::OwnModelRecords>(mt::OwnModelProgress::kSaveKey);
    // An own model is saved under its own key, so the catalogue's tree must keep exactly the
    // fixture's number of models.
    ASSERT_EQ(records.models.size(), 1u);
    EXPECT_TRUE(records.models.begin()->second.progress->IsDone);
    EXPECT_EQ(Stored().DataAll.size(), mt::FixtureCatalogue::Models().size()) << "not in the catalogue's tree";
}

// "None" is refused just as a name that matches nothing is.
TEST_F(AutoplayTest, UnknownModelNameMakesNoDriver) {
    std::ostringstream out;
    engine::World world;
    EXPECT_EQ(mt::AutoplayDriver::Start("Unicorn", out), nullptr);
    EXPECT_EQ(mt::AutoplayDriver::Start("None", out), nullptr);
}

} // namespace
