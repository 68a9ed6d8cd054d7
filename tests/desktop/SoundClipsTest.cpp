// The synthesised sounds on the dummy sound driver, and audio sources mirrored onto mixer channels.
#include "DesktopFixture.h"

#include "platform/desktop/SoundSynth.h"

#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

using platform::SoundSynth;

// Every sound the game names, and how long it lasts.
const std::map<std::string, float> kExpectedSeconds = {
    {"BallImpact1", 0.25f}, {"BallImpact2", 0.25f}, {"BallImpact3", 0.3f}, {"Win", 1.8f},
    {"BGMagnet", 1.0f},     {"Click", 0.07f},       {"Music", 16.0f}};

TEST(SoundSynthTest, EverySoundIsMadeAudibleAndOfItsLength) {
    ASSERT_EQ(SoundSynth::ClipNames().size(), kExpectedSeconds.size());
    for (const std::string& name : SoundSynth::ClipNames()) {
        SCOPED_TRACE(name);
        const auto clip = SoundSynth::Make(name);
        ASSERT_TRUE(clip.has_value());
        EXPECT_NEAR(clip->Seconds(), kExpectedSeconds.at(name), 1e-3f);
        const auto loudest = std::max_element(clip->samples.begin(), clip->samples.end(),
                                              [](std::int16_t a, std::int16_t b) { return std::abs(a) < std::abs(b); });
        EXPECT_GT(std::abs(*loudest), 10000) << "not silent";
    }
    EXPECT_FALSE(SoundSynth::Make("NoSuchSound").has_value());
}

TEST(SoundSynthTest, TheMusicLoopJoinsWithoutAJump) {
    const auto music = SoundSynth::Make("Music");
    ASSERT_TRUE(music.has_value());
    const int jump = std::abs(music->samples.front() - music->samples.back());
    EXPECT_LT(jump, 2000);
}

using SoundClipsTest = desktop_test::DesktopFixture;

TEST_F(SoundClipsTest, TheMixerHoldsEverySoundAtItsLength) {
    ASSERT_TRUE(session->Audio().Open());
    for (const auto& [name, seconds] : kExpectedSeconds) {
        SCOPED_TRACE(name);
        const auto loaded = session->Audio().SoundSeconds(name);
        ASSERT_TRUE(loaded.has_value());
        EXPECT_NEAR(*loaded, seconds, 2e-3f);
    }
}

TEST_F(SoundClipsTest, SourcesAreMirroredOntoChannels) {
    auto* music = engine::GameObject::Create("Music")->AddComponent<engine::AudioSource>();
    auto* effects = engine::GameObject::Create("Effects")->AddComponent<engine::AudioSource>();
    auto musicClip = std::make_shared<engine::AudioClip>(engine::AudioClip{"Music", 1.0f});
    music->SetLoop(true);
    music->SetClip(musicClip);
    music->Play();
    effects->PlayOneShot(std::make_shared<engine::AudioClip>(engine::AudioClip{"Click", 0.07f}), 1.0f);
    Frames(1);
    EXPECT_EQ(session->Audio().PlayingChannels(), 2);
    EXPECT_FLOAT_EQ(musicClip->length, 16.0f) << "a bound clip takes its sound's length";

    effects->SetEnabled(false); // a disabled source falls silent
    music->Stop();
    Frames(1);
    EXPECT_EQ(session->Audio().PlayingChannels(), 0);
}

TEST(DesktopAudioTest, NoSoundDeviceMeansSilenceNotFailure) {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
    {
        platform::DesktopAudio audio;
        EXPECT_TRUE(audio.Open()) << "fell back to the dummy driver";
        EXPECT_TRUE(audio.SoundSeconds("Click").has_value());
    }
    SDL_ResetHints();
    SDL_Quit();
}

} // namespace
