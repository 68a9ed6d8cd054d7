// A game scene running headless on its own data folder, with scripted input and counted haptics.
#pragma once

#include "core/TypeModel.h"
#include "core/TypePart.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/World.h"
#include "engine/storage/PrefsStore.h"
#include "engine/storage/SaveStore.h"
#include "platform/null/NullHaptics.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace mt {
class GameScene;
class GamePlayController;
class ModelController;
class PartTheModel;
class Marbles;
class ItemColorBucket;
class PopupChooseModelController;
struct DataModel;
} // namespace mt

namespace mttest {

class SceneFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;
    // A window point clear of every fixture model and of the HUD: a tap there reaches the model's
    // pointer surface and hits no marble.
    static constexpr glm::vec2 kOffModel{40.0f, 470.0f};

    void SetUp() override;
    void TearDown() override;

    // Starts (or restarts, keeping the data folder) the program on the game scene, or on the
    // start-up scene with fromStartup (then steps until the game scene has had its first frame).
    void Launch();
    // The program ends as the app does: focus lost, paused, quit; the stores are closed.
    void Shutdown();

    void Frames(int n);
    void Seconds(double s);
    // Steps until the condition holds, for at most the given seconds; whether it held.
    bool StepUntil(const std::function<bool()>& condition, double maxSeconds);

    mt::GameScene& Scene() const;
    mt::GamePlayController& Play() const;
    mt::PopupChooseModelController& Menu() const;
    mt::ModelController* Model() const;
    mt::PartTheModel* Part(int index) const;
    mt::ItemColorBucket* Bucket(int index) const;
    std::shared_ptr<mt::DataModel> Record(mt::TypeModel type) const;

    // Stores this progress for the model (slot -> coloured ids and IsShow) and restarts the
    // program on it, as a later run would find it.
    struct SeedPart {
        std::vector<int> ids;
        bool isShow;
    };
    void Seed(mt::TypeModel type, const std::map<mt::TypePart, SeedPart>& parts, bool isDone = false);
    // Presses the model's tile and lets a frame pass.
    void Open(mt::TypeModel type);
    // Presses the button of that name, as a script does, and lets a frame pass; whether it reacted.
    bool Press(const std::string& name);
    // Presses the HUD's back button and lets a frame pass.
    void Leave();
    // Where a marble shows in the window (pixels, origin top left).
    glm::vec2 WindowPos(const mt::Marbles& marble) const;
    // Claimed marbles of a part.
    int Claimed(int partIndex) const;
    // Lines of the console log since the fixture started that contain the text.
    int LogCount(const std::string& text) const;

    bool fromStartup = false;   // set before SetUp
    bool realCatalogue = false; // the committed models instead of the small fixture ones; set before SetUp
    std::filesystem::path dir;
    std::unique_ptr<engine::SaveStore> save;
    std::unique_ptr<engine::PrefsStore> prefs;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::ScriptedInput> input;
    platform::NullHaptics haptics;

private:
    std::ostringstream log_;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
};

} // namespace mttest
