// The background music: the synthesised loop on the music source from the welcome screen on, under the Music switch.
#include "game/scenes/SceneFixture.h"

#include "audio/SoundController.h"
#include "engine/audio/AudioSource.h"
#include "scenes/GameScene.h"
#include "screens/PopupWellCome.h"

namespace mttest {
namespace {

class MusicTest : public SceneFixture {
protected:
    MusicTest() { fromStartup = true; }
    static engine::AudioSource& Music() { return *mt::SoundController::I()->musicSource.Get(); }
};

TEST_F(MusicTest, TheLoopPlaysFromTheWelcomeScreenOnAndTheMusicSwitchSilencesIt) {
    ASSERT_NE(mt::SoundController::I(), nullptr);
    EXPECT_EQ(Scene().sound.Get(), mt::SoundController::I()) << "the welcome screen's controller carries on";
    engine::AudioSource& music = Music();
    ASSERT_NE(music.Clip(), nullptr);
    EXPECT_EQ(music.Clip()->name, "Music");
    EXPECT_TRUE(music.Loop());
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_GE(music.Time(), mt::PopupWellCome::kWaitSeconds - 0.1)
        << "started with the welcome screen, never restarted";
    EXPECT_GT(music.Volume(), 0.0f);

    Open(mt::TypeModel::Heart);
    ASSERT_TRUE(Press("btnMussic")); // the settings panel's music switch
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_EQ(save->Load<bool>("music"), false);
    const float pausedAt = music.Time();
    Seconds(1.0);
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_FLOAT_EQ(music.Time(), pausedAt);

    // Off stays off through the next start, welcome screen included; on again plays on from there.
    Launch();
    EXPECT_FALSE(Music().IsPlaying());
    EXPECT_FLOAT_EQ(Music().Time(), 0.0f) << "never sounded";
    Open(mt::TypeModel::Heart);
    ASSERT_TRUE(Press("btnMussic"));
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_EQ(save->Load<bool>("music"), true);
}

} // namespace
} // namespace mttest
