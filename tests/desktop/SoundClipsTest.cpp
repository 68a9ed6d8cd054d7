// The synthesised sounds on the dummy sound driver, and audio sources mirrored onto mixer channels.
#include "DesktopFixture.h"

#include "platform/desktop/SoundSynth.h"

#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include <unistd.h>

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
    // Longer than a drawn frame may take under the software renderer, so it still sounds after it.
    effects->PlayOneShot(std::make_shared<engine::AudioClip>(engine::AudioClip{"Win", 1.8f}), 1.0f);
    Frames(1);
    EXPECT_EQ(session->Audio().PlayingChannels(), 2);
    EXPECT_FLOAT_EQ(musicClip->length, 16.0f) << "a bound clip takes its sound's length";

    effects->SetEnabled(false); // a disabled source falls silent
    music->Stop();
    Frames(1);
    EXPECT_EQ(session->Audio().PlayingChannels(), 0);
}

TEST_F(SoundClipsTest, EveryOneShotOfAFrameIsHeardOnItsOwnChannel) {
    auto* effects = engine::GameObject::Create("Effects")->AddComponent<engine::AudioSource>();
    const auto win = std::make_shared<engine::AudioClip>(engine::AudioClip{"Win", 1.8f});
    // Sounds that outlast a drawn frame under the software renderer, so they are still heard after it.
    const auto click = std::make_shared<engine::AudioClip>(engine::AudioClip{"BGMagnet", 1.0f});
    // The finish: the win and another sound in one frame, then two landings in the next.
    effects->PlayOneShot(win, 1.0f);
    effects->PlayOneShot(click, 1.0f);
    Frames(1);
    EXPECT_EQ(session->Audio().SoundingNow(), (std::vector<std::string>{"BGMagnet", "Win"}));
    const auto impact = std::make_shared<engine::AudioClip>(engine::AudioClip{"BallImpact1", 0.25f});
    effects->PlayOneShot(impact, 1.0f);
    effects->PlayOneShot(impact, 1.0f);
    Frames(1);
    const std::vector<std::string> sounding = session->Audio().SoundingNow();
    EXPECT_EQ(std::count(sounding.begin(), sounding.end(), "BallImpact1"), 2);
    EXPECT_EQ(std::count(sounding.begin(), sounding.end(), "Win"), 1) << "the win plays on, not started again";

    // A one-shot stopped in the frame it started is never heard; one started after the stop is.
    effects->Stop();
    effects->PlayOneShot(click, 1.0f);
    Frames(1);
    EXPECT_EQ(session->Audio().SoundingNow(), (std::vector<std::string>{"BGMagnet"}));
    effects->PlayOneShot(win, 1.0f);
    effects->Stop();
    Frames(1);
    EXPECT_TRUE(session->Audio().SoundingNow().empty());
}

// The disk driver writes what the mixer mixes: the music is in the file while it plays, and
// what is written while it is paused is silence.
TEST(DesktopAudioTest, TheMusicLoopReachesTheSpeakersAndPausingSilencesIt) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("mt-disk-" + std::to_string(::getpid()) + ".raw");
    std::filesystem::remove(file);
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "disk", SDL_HINT_OVERRIDE);
    const auto loudestSince = [&](std::uintmax_t from) {
        std::ifstream in(file, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(from));
        int loudest = 0;
        for (std::int16_t sample = 0; in.read(reinterpret_cast<char*>(&sample), sizeof sample);)
            loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
        return loudest;
    };
    {
        engine::World world;
        platform::DesktopAudio audio;
        ASSERT_TRUE(audio.Open());
        auto* music = engine::GameObject::Create("Music")->AddComponent<engine::AudioSource>();
        music->SetLoop(true);
        music->SetClip(std::make_shared<engine::AudioClip>(engine::AudioClip{"Music", 16.0f}));
        music->Play();
        audio.Sync({engine::Handle<engine::AudioSource>(music)});
        SDL_Delay(400);
        EXPECT_GT(loudestSince(0), 1000) << "music in the mixed samples";

        music->Pause();
        audio.Sync({engine::Handle<engine::AudioSource>(music)});
        SDL_Delay(150); // what was mixed before the pause drains
        const std::uintmax_t paused = std::filesystem::file_size(file);
        SDL_Delay(300);
        EXPECT_GT(std::filesystem::file_size(file), paused) << "the device kept running";
        EXPECT_EQ(loudestSince(paused), 0);
    }
    ::unsetenv("SDL_DISKAUDIOFILE");
    SDL_ResetHints();
    SDL_Quit();
    std::filesystem::remove(file);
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
