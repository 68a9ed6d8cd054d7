// The sound controller: the persisted switches, effects on the effects source, music and its fades.
#include "audio/SoundController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/storage/SaveStore.h"

#include <spdlog/sinks/ringbuffer_sink.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <optional>

#include <unistd.h>

using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;
using mt::SoundType;

namespace {

// Runs the sound controller in a small world with a save file of its own and steps time by hand,
// so fades and clip endings can be checked at chosen moments. A test may first store switches,
// then calls Wake, which builds two audio sources and the controller and lets it read the store.
// From there it calls the controller and inspects the sources, the clips and the saved keys. The
// order matters: a switch saved after Wake would not be seen at the start. This constant is the
// step by which Run advances the world.
constexpr double kFrame = 1.0 / 60.0;

// Clips start out loaded, so a fade has no data to wait for unless a test changes loadState. The
// length decides when the clip ends in stepped time.
engine::AudioClipRef Clip(std::string name, float length) {
    return std::make_shared<AudioClip>(AudioClip{std::move(name), length, engine::AudioDataLoadState::Loaded});
}

// The process id keeps test programs running side by side apart, and the counter does the same for
// tests within one process. The folder is emptied first because a process id can come round again.
std::filesystem::path FreshDir() {
    static std::atomic<int> next{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("mt-sound-" + std::to_string(::getpid()) + "-" + std::to_string(next++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Members are destroyed in reverse order, so the world and its objects go before the store they
// save to.
class SoundControllerTest : public ::testing::Test {
protected:
    SoundControllerTest() : dir(FreshDir()), store(dir / "save.json") { engine::SaveStore::SetCurrent(&store); }
    ~SoundControllerTest() override { std::filesystem::remove_all(dir); }

    // The controller wakes (and reads the switches) when this is called.
    mt::SoundController& Wake() {
        effects = GameObject::Create("Effects")->AddComponent<AudioSource>();
        music = GameObject::Create("Music")->AddComponent<AudioSource>();
        music->SetClip(background);
        music->SetLoop(true);
        GameObject* holder = GameObject::Create("SoundController");
        // An inactive holder keeps the controller from waking as soon as it is added. Its sources
        // and tables are filled in first, and SetActive(true) below then wakes it with all of them
        // in place.
        holder->SetActive(false);
        controller = holder->AddComponent<mt::SoundController>();
        controller->soundSource = effects;
        controller->musicSource = music;
        auto effectTable = std::make_shared<mt::SoundData>();
        // Win is left out here and is only in the music table below; the test of a missing type
        // depends on that.
        effectTable->soundCollection = {
            {SoundType::Click, click}, {SoundType::BallImpact1, impact1}, {SoundType::BallImpact2, impact2}};
        controller->EffectSoundData(effectTable);
        controller->musicData = std::make_shared<mt::SoundData>();
        controller->musicData->soundCollection = {{SoundType::Win, fanfare}};
        holder->SetActive(true);
        return *controller;
    }
    void Run(double seconds) {
        // Adding 1/60 repeatedly gathers rounding error. Without the small margin, Run(0.5) could
        // find t just below 0.5 after 30 steps and take one more. A time that is not a whole
        // number of frames is rounded up.
        for (double t = 0; t < seconds - 1e-9; t += kFrame)
            world.Step(kFrame);
    }
    std::optional<bool> Stored(const std::string& key) const {
        // A missing key gives nullopt, which keeps "never written" apart from a stored false.
        return store.KeyExists(key) ? std::optional<bool>(store.Load<bool>(key)) : std::nullopt;
    }

    std::filesystem::path dir;
    engine::SaveStore store;
    engine::World world;
    engine::AudioClipRef click = Clip("click", 0.2f);
    engine::AudioClipRef impact1 = Clip("impact1", 0.3f);
    engine::AudioClipRef impact2 = Clip("impact2", 0.3f);
    engine::AudioClipRef background = Clip("background", 30.0f);
    engine::AudioClipRef fanfare = Clip("fanfare", 2.0f);
    AudioSource* effects = nullptr;
    AudioSource* music = nullptr;
    mt::SoundController* controller = nullptr;
};

struct StartCase {
    const char* name;
    // nullopt means the key is not written, so the switch must come up on.
    std::optional<bool> sound, music, vibration; // stored before the start
    bool musicPlays;
};

// The mixed rows show that the switches are read independently: stored vibration does not touch
// music, and sound off does not silence it.
const StartCase kStartCases[] = {
    {"FreshInstallAllOn", std::nullopt, std::nullopt, std::nullopt, true},
    {"AllStoredOff", false, false, false, false},
    {"OnlyVibrationStored", std::nullopt, std::nullopt, false, true},
    {"SoundOffMusicOn", false, true, std::nullopt, true},
};

class SoundControllerStart : public SoundControllerTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(SoundControllerStart, ReadsSwitchesAppliesThemAndWritesBackOnlySoundAndMusic) {
    const StartCase& c = GetParam();
    // Saved before Wake because the switches are read while the controller wakes.
    if (c.sound) store.Save<bool>("sound", *c.sound);
    if (c.music) store.Save<bool>("music", *c.music);
    if (c.vibration) store.Save<bool>("vibration", *c.vibration);
    mt::SoundController& sound = Wake();

    EXPECT_EQ(sound.IsSoundOn(), c.sound.value_or(true));
    EXPECT_EQ(sound.IsMusicOn(), c.music.value_or(true));
    EXPECT_EQ(sound.IsVibrationOn(), c.vibration.value_or(true));
    EXPECT_EQ(effects->Enabled(), c.sound.value_or(true));
    // The two switches act differently: sound off disables the effects source, while music off
    // leaves its source enabled and not playing.
    EXPECT_TRUE(music->Enabled()) << "music off only pauses";
    EXPECT_EQ(music->IsPlaying(), c.musicPlays);
    // On a fresh install the key is absent before Wake and holds true afterwards.
    EXPECT_EQ(Stored("sound"), c.sound.value_or(true));
    EXPECT_EQ(Stored("music"), c.music.value_or(true));
    EXPECT_EQ(Stored("vibration"), c.vibration) << "vibration is only written when it changes";
    EXPECT_EQ(mt::SoundController::I(), &sound);
}

// The names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Start, SoundControllerStart, ::testing::ValuesIn(kStartCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(SoundControllerTest, SwitchChangesAreStoredAtOnceAndApplied) {
    mt::SoundController& sound = Wake();
    sound.SetSoundOn(false);
    sound.PlayOneShot(SoundType::Click, 1.0f);
    EXPECT_EQ(effects->OneShotCount(), 0) << "sound off: nothing plays";
    EXPECT_FALSE(effects->Enabled());
    EXPECT_EQ(Stored("sound"), false);
    sound.SetSoundOn(true);
    sound.PlayOneShot(SoundType::Click, 1.0f);
    // One and not two: the click refused while sound was off is not kept and played later.
    EXPECT_EQ(effects->OneShotCount(), 1);
    EXPECT_EQ(effects->LastOneShot(), click);

    sound.SetMusicOn(false);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(Stored("music"), false);
    sound.SetMusicOn(true);
    EXPECT_TRUE(music->IsPlaying());
    // Switching music back on goes on with the clip that was there before.
    EXPECT_EQ(music->Clip(), background);

    sound.SetVibrationOn(false);
    EXPECT_EQ(Stored("vibration"), false);
    // With an argument, this overload sets the switch just as SetVibrationOn does, and stores it
    // as well.
    sound.IsVibrationOn(true);
    EXPECT_EQ(Stored("vibration"), true);
}

TEST_F(SoundControllerTest, EffectsPlayOnceOverEachOtherAtTheirVolume) {
    mt::SoundController& sound = Wake();
    // The number picks the impact type. No time passes between the two calls, so both 0.3 s clips
    // sound together, and the last one started is impact1.
    sound.PlaySoundBallImpactDrop(2);
    sound.PlaySoundBallImpactDrop(1);
    EXPECT_EQ(effects->SoundingOneShots(), 2);
    EXPECT_EQ(effects->LastOneShot(), impact1);
    sound.PlayOneShot(click, 0.5f);
    // The volume is applied twice, to the source itself and as the scale of the one-shot.
    EXPECT_FLOAT_EQ(effects->Volume(), 0.5f);
    EXPECT_FLOAT_EQ(effects->LastOneShotVolumeScale(), 0.5f);
    // Longer than the longest of the three clips, which lasts 0.3 s.
    Run(0.4);
    EXPECT_EQ(effects->SoundingOneShots(), 0) << "every one-shot has ended";
}

TEST_F(SoundControllerTest, TypeMissingFromTheTableLogsOnceAndPlaysNothing) {
    mt::SoundController& sound = Wake();
    auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(16);
    // Added last and taken off again by pop_back straight after the call, before any ASSERT can
    // leave the test, so the shared logger does not keep the sink.
    engine::Log::Get().sinks().push_back(sink);
    sound.PlayOneShot(SoundType::Win, 1.0f);
    engine::Log::Get().sinks().pop_back();
    const auto lines = sink->last_raw();
    ASSERT_EQ(lines.size(), 1u);
    // The payload is a view without a guaranteed terminating zero, so the text is built from its
    // length.
    EXPECT_EQ(std::string_view(lines[0].payload.data(), lines[0].payload.size()), "SoundCollection does not have Win");
    EXPECT_EQ(lines[0].level, spdlog::level::err);
    EXPECT_EQ(effects->OneShotCount(), 0);
}

TEST_F(SoundControllerTest, RandomChoiceOfNothingDrawsNoRandomNumber) {
    mt::SoundController& sound = Wake();
    // The same seed gives the same sequence. The first value is noted, the seed is set again, and
    // the next draw must equal it; had the empty choice drawn a number, this would be the second
    // value.
    engine::Random::InitState(7);
    const float expected = engine::Random::Value();
    engine::Random::InitState(7);
    sound.PlayOneShot(1.0f, {});
    EXPECT_EQ(engine::Random::Value(), expected);
    EXPECT_EQ(effects->OneShotCount(), 0);
    sound.PlayOneShot({SoundType::Click});
    EXPECT_EQ(effects->LastOneShot(), click);
}

TEST_F(SoundControllerTest, EffectFadeOutHoldsForPointEightSecondsThenFallsByPointThreeFivePerSecond) {
    mt::SoundController& sound = Wake();
    // Volume stays at 1 until 0.8 s, then loses 0.35 a second: about 0.65 at 1.8 s. The whole fade
    // takes 1 / 0.35, or about 2.86 s, so by 3.8 s it has reached zero and stays there instead of
    // going negative.
    sound.PlayOneShotEffect(SoundType::Click, 1.0f);
    Run(0.75);
    EXPECT_FLOAT_EQ(effects->Volume(), 1.0f);
    Run(1.05); // 1.8 s in: about one second of fading
    EXPECT_NEAR(effects->Volume(), 1.0f - 0.35f, 0.02f);
    Run(2.0);
    EXPECT_FLOAT_EQ(effects->Volume(), 0.0f);
}

TEST_F(SoundControllerTest, CrossFadeGoesDownForASecondThenSwitchesAndComesUpForASecond) {
    mt::SoundController& sound = Wake();
    music->SetVolume(0.5f);
    engine::AudioClipRef next = Clip("next", 30.0f);
    // Starting from unloaded lets the next check see that the call itself asks for the data,
    // before any frame is stepped.
    next->loadState = engine::AudioDataLoadState::Unloaded;
    sound.ChangeBackgroundMusic(next, 0.8f, false);
    EXPECT_EQ(next->loadState, engine::AudioDataLoadState::Loaded) << "its audio data was asked for";
    // Halfway through the fade down: the old clip is still in place, and the bounds only require
    // the volume to be on its way. At 1.1 s the clips have been switched and the volume is rising;
    // at 2.1 s it has reached its target.
    Run(0.5);
    EXPECT_EQ(music->Clip(), background);
    EXPECT_LT(music->Volume(), 0.5f);
    EXPECT_GT(music->Volume(), 0.1f);
    Run(0.6);
    EXPECT_EQ(music->Clip(), next);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(music->Loop()) << "loop is on whatever the caller asked";
    EXPECT_LT(music->Volume(), 0.8f);
    Run(1.0);
    EXPECT_FLOAT_EQ(music->Volume(), 0.8f);
}

TEST_F(SoundControllerTest, OneOffMusicReturnsToTheBackgroundClipLoopingAtPointThree) {
    mt::SoundController& sound = Wake();
    // Win is looked up in the music table, not in the effects table, so the fanfare is found.
    sound.PlayMusic(SoundType::Win);
    EXPECT_EQ(music->Clip(), fanfare);
    EXPECT_FALSE(music->Loop());
    // The clip ends at 2.0 s and the fade down lasts until about 3.0. At 3.3 s the background is
    // back, and at 4.3 s its second of fading up is over.
    Run(2.1); // the fanfare has ended: a second of fading down
    Run(1.2);
    EXPECT_EQ(music->Clip(), background);
    Run(1.0);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(music->Loop());
    EXPECT_FLOAT_EQ(music->Volume(), 0.3f);
}

TEST_F(SoundControllerTest, OneOffMusicRunsTheGivenActionWhenItEnds) {
    mt::SoundController& sound = Wake();
    int finished = 0;
    sound.PlayMusic(fanfare, [&] { ++finished; });
    // Just before and just after the end of the 2 s clip, so the action is shown to wait for the
    // end and to run once.
    Run(1.9);
    EXPECT_EQ(finished, 0);
    Run(0.2);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(music->Clip(), fanfare) << "no return to the background when an action is given";
}

TEST_F(SoundControllerTest, StopMusicDuringACrossFadeNeverStartsTheNewClip) {
    mt::SoundController& sound = Wake();
    engine::AudioClipRef next = Clip("next", 30.0f);
    sound.ChangeBackgroundMusic(next, 1.0f, true);
    // Stops inside the first second, before the clips are switched. The 3 s that follow are longer
    // than the rest of the fade, so one still running would have put the new clip in.
    Run(0.5);
    sound.StopMusic();
    Run(3.0);
    EXPECT_EQ(music->Clip(), background);
    EXPECT_FALSE(music->IsPlaying());
}

TEST_F(SoundControllerTest, CrossFadeToAClipThatNeverLoadsWaitsUntilStopMusic) {
    mt::SoundController& sound = Wake();
    engine::AudioClipRef stuck = Clip("stuck", 30.0f);
    // Set by hand, and it stays that way until the test changes it, so the fade has no data to go
    // on with.
    stuck->loadState = engine::AudioDataLoadState::Loading;
    sound.ChangeBackgroundMusic(stuck, 1.0f, true);
    Run(5.0);
    EXPECT_EQ(music->Clip(), background);
    EXPECT_FLOAT_EQ(music->Volume(), 1.0f) << "the fade waits for the data";
    sound.StopMusic();
    // Loaded only after the stop: a fade still waiting would now go ahead and switch the clip
    // within the next 3 s.
    stuck->loadState = engine::AudioDataLoadState::Loaded;
    Run(3.0);
    EXPECT_EQ(music->Clip(), background);
}

} // namespace
