// The replay and its saved animation drawn for real: the replay ends on the finished view, the GIF's last frame is the
// poster.
#include "DesktopFixture.h"

#include "catalogue/PopupChooseModelController.h"
#include "catalogue/PrefabItemModel.h"
#include "core/GamePlayController.h"
#include "core/ModelController.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PrefsStore.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "platform/Network.h"
#include "platform/OsBridge.h"
#include "scenes/GameScene.h"
#include "scenes/GameScenes.h"
#include "support/FixtureCatalogue.h"
#include "support/GifFrames.h"
#include "view/PopupUIGamePlay.h"
#include "view/TimelapseCommand.h"
#include "view/TimelapseController.h"

#include <stb_image_write.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

using desktop_test::Png;
using desktop_test::ReadPng;

// Checks the timelapse of a coloured model in three forms: the replay on screen, the saved GIF
// with its poster, and the command that writes a GIF by model name. The fixture loads the game
// scene directly, stores a finished Heart and opens it, so each test starts on the finished view.
// Pictures of the same size are compared pixel by pixel, while the GIF and the poster, which
// differ in size, are compared as grids of averages. The replay runs on stepped frames, but the
// encoding takes real time, so its wait has a clock limit.
constexpr double kFrame = 1.0 / 60.0;
constexpr int kW = 360;
constexpr int kH = 640;

// Keeps the toasts in order, so a test can check both their number and their text.
class RecordingOs : public platform::OsBridge {
public:
    void OpenWifiSettings() override {}
    void ShowToast(const std::string& message) override { toasts.push_back(message); }
    std::vector<std::string> toasts;
};

// A picture as a grid of block averages, so two renderings at other sizes compare cell by cell.
struct Cells {
    // On a 360 by 640 picture each cell covers 8 by 8 pixels.
    static constexpr int kCols = 45;
    static constexpr int kRows = 80;
    // Holds sums while the pixels are read and averages once they are divided by their counts.
    std::vector<glm::vec3> mean = std::vector<glm::vec3>(kCols * kRows, glm::vec3(0.0f));
    static Cells Of(const std::vector<std::uint8_t>& rgba, int w, int h) {
        Cells c;
        std::vector<int> count(kCols * kRows, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Multiplying before dividing spreads the pixels over the grid at any size. At 360
                // by 640 the last pixel, x 359 and y 639, falls in column 44 and row 79, which is
                // cell 3599, the last one.
                const int cell = (y * kRows / h) * kCols + x * kCols / w;
                const std::size_t i =
                    (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
                c.mean[static_cast<std::size_t>(cell)] += glm::vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.0f;
                ++count[static_cast<std::size_t>(cell)];
            }
        // A picture smaller than the grid leaves some cells without a pixel; dividing those by one
        // keeps them black instead of dividing by zero.
        for (std::size_t i = 0; i < c.mean.size(); ++i)
            c.mean[i] /= static_cast<float>(std::max(count[i], 1));
        return c;
    }
    // Share of cells further apart than the tolerance.
    double Differing(const Cells& o, float tolerance) const {
        int differ = 0;
        // The distance runs over all three channels together. With a tolerance of 0.1, one channel
        // alone has to be off by more than 25 of 255 levels.
        for (std::size_t i = 0; i < mean.size(); ++i)
            differ += glm::length(mean[i] - o.mean[i]) > tolerance ? 1 : 0;
        return static_cast<double>(differ) / static_cast<double>(mean.size());
    }
};

// Share of pixels that differ by more than a rounding step, over the rows [fromRow, toRow).
double DifferentShare(const Png& a, const Png& b, int fromRow, int toRow) {
    std::size_t differ = 0, total = 0;
    for (int y = fromRow; y < toRow; ++y)
        for (int x = 0; x < a.width; ++x, ++total) {
            // The offset comes from the width of a and is used for both pictures, so they must be
            // equally wide, and both must reach down to toRow.
            const std::size_t i =
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(a.width) + static_cast<std::size_t>(x)) * 4;
            for (std::size_t c = 0; c < 3; ++c)
                if (std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) > 8) {
                    ++differ;
                    break;
                }
        }
    // An empty range of rows gives 0 rather than a division by zero.
    return static_cast<double>(differ) / static_cast<double>(std::max<std::size_t>(total, 1));
}

class TimelapseShotTest : public ::testing::Test {
protected:
    // The stores and the OS bridge are made current before the world exists, and the scenes and
    // fixture models are registered before the scene is loaded. The Heart has to be stored before
    // it is opened, or the view would not come up finished.
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("mt-timelapse-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        save = std::make_unique<engine::SaveStore>(dir / "save.json");
        prefs = std::make_unique<engine::PrefsStore>(dir / "prefs.json");
        engine::SaveStore::SetCurrent(save.get());
        engine::PrefsStore::SetCurrent(prefs.get());
        save->Save("KeyTut", true);
        platform::OsBridge::SetCurrent(&os);
        platform::Network::SetInternetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        engine::Resources::Clear();
        world = std::make_unique<engine::World>();
        mt::RegisterGameScenes(*world);
        mt::FixtureCatalogue::Register();
        platform::DesktopOptions options;
        options.width = kW;
        options.height = kH;
        session = std::make_unique<platform::DesktopSession>(*world, options);
        // Goes straight to the game scene, without the welcome screen.
        world->LoadScene(mt::GameScene::kBuildIndex);
        // A few frames for the scene to come up, since the seeding goes through its menu.
        Seconds(0.1);
        SeedFinishedHeart();
        Open();
    }
    // The world is shut down and destroyed while the stores and the OS bridge are still current.
    // The pointers are cleared before the fixture's members behind them are destroyed.
    void TearDown() override {
        world->SendApplicationFocus(false);
        world->SendApplicationPause(true);
        world->Quit();
        session.reset();
        world.reset();
        SDL_Quit();
        platform::OsBridge::SetCurrent(nullptr);
        engine::SaveStore::SetCurrent(nullptr);
        engine::PrefsStore::SetCurrent(nullptr);
        std::filesystem::remove_all(dir);
    }

    // Every marble of the fixture Heart coloured, each part in its own shuffled order.
    void SeedFinishedHeart() {
        mt::PopupChooseModelController& menu = *mt::GameScene::Current()->menu.Get();
        const mt::ModelController* templ = menu.LoadModelTemplate(mt::TypeModel::Heart);
        auto record = std::make_shared<mt::DataModel>();
        for (const auto& part : templ->PartTheModelList) {
            std::vector<int> ids(part->MarblesList.size());
            // Steps through the marbles by five, starting at the third: four marbles give 2, 3, 0,
            // 1. Each marble comes up exactly once only if the part's size is not a multiple of
            // five; with five marbles every entry would be 2.
            for (std::size_t i = 0; i < ids.size(); ++i)
                ids[i] = static_cast<int>((i * 5 + 2) % ids.size());
            auto data = std::make_shared<mt::DataPartTheModel>();
            data->SetDataPartTheModel(ids, true);
            record->DataPartTheModel[part->typePart] = data;
        }
        record->SetDataModel(record->DataPartTheModel, false, true, true);
        // Takes the place of any record the Heart already had.
        menu.dataUserAllModel.DataAll[mt::TypeModel::Heart] = record;
        menu.SaveDataUser();
    }
    // Opens the Heart through its catalogue button, as a player would, so the stored record is
    // what decides the view.
    void Open() {
        mt::PopupChooseModelController& menu = *mt::GameScene::Current()->menu.Get();
        ASSERT_TRUE(menu.ListPrefabItemModels.at(mt::TypeModel::Heart)->Button->Click());
        Seconds(1.5); // the finished view's turn and zoom settle
    }
    void Seconds(double s) {
        for (double t = 0; t < s; t += kFrame)
            session->Frame(kFrame);
    }
    Png Shot(const char* name) {
        const auto file = ShotDir() / name;
        // An ASSERT cannot be used in a function that returns a value, so a failed capture is only
        // noted here.
        EXPECT_TRUE(session->Capture(file));
        return ReadPng(file);
    }
    std::filesystem::path ShotDir() const {
        const char* keep = std::getenv("MT_SCREENSHOT_DIR");
        return keep ? std::filesystem::path(keep) : dir;
    }
    // Looked up on each call and dereferenced at once, so the game scene must be loaded.
    mt::TimelapseController& Controller() const { return *world->FindObjectOfType<mt::TimelapseController>(); }

    std::filesystem::path dir;
    RecordingOs os;
    std::unique_ptr<engine::SaveStore> save;
    std::unique_ptr<engine::PrefsStore> prefs;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<platform::DesktopSession> session;
};

// Takes four pictures: before the replay, half-way, on its last frame and one frame after it. The
// finished view is the measure for the other three.
TEST_F(TimelapseShotTest, TheReplaysLastFrameIsTheFinishedViewAndItsEndGivesTheViewBack) {
    const Png finished = Shot("timelapse-finished.png");
    ASSERT_TRUE(engine::Button::Press(mt::TimelapseController::kReplayButton));
    const double seconds = mt::TimelapsePlan::kSeconds;
    // Also ends if the replay stops by itself, so the loop cannot run on for ever.
    while (Controller().Replaying() && Controller().ReplayTime() < seconds * 0.5)
        session->Frame(kFrame);
    const Png midway = Shot("timelapse-midway.png");
    while (Controller().Replaying() && Controller().ReplayTime() < seconds)
        session->Frame(kFrame);
    // The replay's time is up but it is still on, so the last frame is on screen and can be
    // captured. The next frame ends it.
    ASSERT_TRUE(Controller().Replaying());
    const Png last = Shot("timelapse-last.png");
    session->Frame(kFrame);
    ASSERT_FALSE(Controller().Replaying());
    const Png after = Shot("timelapse-after.png");

    // The model stands in the upper half; the finished view's title and buttons, hidden while
    // the replay plays, are below it.
    const int modelRows = kH / 2;
    // The upper half has 115200 pixels, so at most 230 may differ here, while half-way more than
    // 1152 must.
    EXPECT_LT(DifferentShare(last, finished, 0, modelRows), 0.002) << "the last frame shows the finished model";
    EXPECT_GT(DifferentShare(midway, finished, 0, modelRows), 0.01) << "half-way it is not finished";
    EXPECT_LT(DifferentShare(after, finished, 0, kH), 0.001) << "the whole finished view is back";
}

TEST_F(TimelapseShotTest, SavedAnimationDecodesLoopsAndEndsOnThePoster) {
    // Puts the files under the test's own folder, so they are removed with it.
    Controller().picturesFolder = dir / "Pictures";
    ASSERT_TRUE(engine::Button::Press(mt::TimelapseController::kSaveButton));
    ASSERT_TRUE(Controller().Saving());
    // Watched while the frames go on, to see that the progress never falls back.
    const engine::Image* bar = Controller().imgProgress.Get();
    int framesWhileSaving = 0;
    float progress = 0.0f;
    bool grew = true;
    // Encoding takes its time on a busy machine; the frames go on meanwhile.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    while (Controller().Saving() && std::chrono::steady_clock::now() < giveUp) {
        session->Frame(kFrame);
        ++framesWhileSaving;
        // Stays false once the bar has shrunk, even if it grows again later.
        grew = grew && bar->FillAmount() >= progress;
        progress = bar->FillAmount();
    }
    // Fails if the three minutes ran out with the encoder still at work.
    ASSERT_FALSE(Controller().Saving());
    EXPECT_GT(framesWhileSaving, 10) << "the game went on framing while it encoded";
    EXPECT_TRUE(grew) << "the bar only grows";
    EXPECT_FALSE(Controller().progressGroup->ActiveSelf());

    const std::filesystem::path gif = Controller().LastFile();
    std::filesystem::path poster = gif;
    // The poster lies beside the GIF under the same name, with only the extension changed.
    poster.replace_extension(".png");
    EXPECT_EQ(gif.parent_path(), dir / "Pictures" / "Marbletint");
    // Searching backwards from position 0 can only match at the start, so this tests the prefix.
    EXPECT_EQ(gif.filename().string().rfind("Heart-", 0), 0u);
    ASSERT_EQ(os.toasts.size(), 1u);
    EXPECT_NE(os.toasts[0].find(gif.filename().string()), std::string::npos) << os.toasts[0];

    const mttest::GifFrames decoded = mttest::DecodeGif(gif);
    ASSERT_TRUE(decoded.opened);
    EXPECT_EQ(decoded.shown.size(), 120u) << "8 s at 15 frames a second";
    EXPECT_EQ(std::min(decoded.width, decoded.height), 480);
    // Compares the two aspect ratios by cross-multiplying, without rounding. A GIF of 480 by 853
    // would give 307080 against 307200, a difference of 120; one pixel of width weighs 640, which
    // is the limit.
    EXPECT_LE(std::abs(decoded.height * kW - decoded.width * kH), kH) << "the window's shape, to a pixel";
    EXPECT_TRUE(decoded.loopsForever);
    const Png picture = ReadPng(poster);
    ASSERT_EQ(picture.width, kW) << "the poster is the window's size";
    ASSERT_EQ(picture.height, kH);

    // The poster is copied because the test's folder is removed at the end. With 120 frames, the
    // GIF frames written out are 0, 60 and 119.
    if (std::getenv("MT_SCREENSHOT_DIR") != nullptr) {
        std::filesystem::copy_file(poster, ShotDir() / "timelapse-poster.png",
                                   std::filesystem::copy_options::overwrite_existing);
        for (std::size_t f : {std::size_t{0}, decoded.shown.size() / 2, decoded.shown.size() - 1})
            stbi_write_png((ShotDir() / ("timelapse-gif-" + std::to_string(f) + ".png")).c_str(), decoded.width,
                           decoded.height, 4, decoded.shown[f].data(), decoded.width * 4);
    }
    // The grids make the GIF and the smaller poster comparable: both come down to the same 3600
    // cells.
    const Cells end = Cells::Of(decoded.shown.back(), decoded.width, decoded.height);
    const Cells start = Cells::Of(decoded.shown.front(), decoded.width, decoded.height);
    const Cells still = Cells::Of(picture.rgba, picture.width, picture.height);
    // Drawn at two sizes and the GIF's through its colour table: edges and highlights differ a little.
    EXPECT_LT(end.Differing(still, 0.1f), 0.02) << "the last frame is the poster";
    // More than 360 cells must differ at the start, while fewer than 72 may at the end.
    EXPECT_GT(start.Differing(still, 0.1f), 0.1) << "the first frame is not";
    // Saving the animation leaves the player's save readable and its value unchanged.
    EXPECT_EQ(save->Load<bool>("KeyTut"), true);
}

TEST_F(TimelapseShotTest, AFolderThatCannotBeMadeIsAToastAndNoFile) {
    const auto blocked = dir / "blocked";
    // A regular file at this path keeps a folder from being made there. The stream is a temporary,
    // so the file is closed before the button is pressed.
    std::ofstream(blocked) << "a file where the folder would go";
    Controller().picturesFolder = blocked;
    ASSERT_TRUE(engine::Button::Press(mt::TimelapseController::kSaveButton));
    // No frame has run since the press, so the refusal comes at once and not from a later step.
    EXPECT_FALSE(Controller().Saving());
    ASSERT_EQ(os.toasts.size(), 1u);
    EXPECT_EQ(os.toasts[0].rfind("Cannot save the animation: ", 0), 0u) << os.toasts[0];
    // The file in the way is neither replaced nor removed.
    EXPECT_TRUE(std::filesystem::is_regular_file(blocked));
}

// The command line's timelapse, from the save as the data folder has it: any model by name.
TEST_F(TimelapseShotTest, TheCommandWritesWhatIsColouredSoFarAndRefusesWhatCannotBe) {
    mt::PopupChooseModelController& menu = *mt::GameScene::Current()->menu.Get();
    auto partial = std::make_shared<mt::DataModel>();
    auto low = std::make_shared<mt::DataPartTheModel>();
    low->SetDataPartTheModel({4, 1, 99}, true); // 99 lies outside the part: left out
    partial->DataPartTheModel[mt::TypePart::Part_3] = low;
    // A part with a record but no coloured marbles, which the command has to accept beside the
    // filled one.
    partial->DataPartTheModel[mt::TypePart::Part_1] = std::make_shared<mt::DataPartTheModel>();
    partial->SetDataModel(partial->DataPartTheModel, false, false, false);
    menu.dataUserAllModel.DataAll[mt::TypeModel::Train] = partial;
    menu.SaveDataUser();
    // Taken after the save above and compared with the file after the run, to show that the
    // command leaves the save as it was.
    const std::string savedBytes = [&] {
        std::ifstream in(dir / "save.json", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();

    // Two seconds at 10 frames a second give the 20 frames checked below. The window is upright,
    // so the short side of 120 is the width.
    mt::TimelapseSettings settings;
    settings.seconds = 2.0;
    settings.framesPerSecond = 10;
    settings.shortSide = 120;
    std::ostringstream out, err;
    const auto gif = dir / "train.gif";
    ASSERT_EQ(mt::TimelapseCommand::Run("Train", gif, settings, out, err), 0) << err.str();
    const mttest::GifFrames decoded = mttest::DecodeGif(gif);
    EXPECT_EQ(decoded.shown.size(), 20u);
    EXPECT_EQ(decoded.width, 120);
    EXPECT_NE(decoded.shown.front(), decoded.shown.back()) << "two marbles take their colours";
    std::ifstream in(dir / "save.json", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), savedBytes);

    // A known model without any coloured marbles returns 1, an unknown name returns 2. Both runs
    // write to the same err, so each check searches for its own message in the text gathered so
    // far.
    EXPECT_EQ(mt::TimelapseCommand::Run("Car", dir / "car.gif", settings, out, err), 1) << "never opened";
    EXPECT_NE(err.str().find("nothing of it is coloured yet"), std::string::npos) << err.str();
    EXPECT_EQ(mt::TimelapseCommand::Run("Boat", dir / "boat.gif", settings, out, err), 2);
    EXPECT_NE(err.str().find("there is no model 'Boat'"), std::string::npos);
    // A refused run leaves no file behind, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(dir / "car.gif"));
    EXPECT_FALSE(std::filesystem::exists(dir / "boat.gif"));
}

} // namespace
