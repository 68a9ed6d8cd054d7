// Animated GIFs as the game writes them: decoded back frame by frame, looping, timed, and gone when writing fails.
#include "platform/media/GifAnimation.h"
#include "platform/media/AnimationEncoder.h"
#include "platform/media/MediaFile.h"
#include "support/GifFrames.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <numeric>

namespace {

using Picture = std::vector<std::uint8_t>;

// Writes small GIFs and a poster, then decodes the animation or inspects the directory to see what
// was left. Frame draws pictures whose moving square makes a wrong or stale frame visible, and
// MaxDifference compares them with the decoded ones. Some tests use GifAnimation directly; others
// feed AnimationEncoder, which works in the background, so they wait for room before pushing and
// for Finished before checking. Each fixture test has its own directory, which lets an empty
// directory prove that nothing was left behind.
constexpr int kW = 24;
constexpr int kH = 16;

// A background with a square of another colour at x; the square moves from frame to frame.
Picture Frame(int x, std::array<std::uint8_t, 3> square) {
    Picture rgba(kW * kH * 4);
    for (int y = 0; y < kH; ++y)
        for (int i = 0; i < kW; ++i) {
            // The square covers 5 by 5 pixels: rows 4 to 8 and columns x to x + 4. The largest x
            // used is 18, which ends at column 22 and stays inside the 24.
            const bool in = i >= x && i < x + 5 && y >= 4 && y < 9;
            const std::array<std::uint8_t, 3> c = in ? square : std::array<std::uint8_t, 3>{208, 224, 248};
            std::copy(c.begin(), c.end(), rgba.begin() + (y * kW + i) * 4);
            rgba[static_cast<std::size_t>((y * kW + i) * 4 + 3)] = 255;
        }
    return rgba;
}

// Returns the largest difference in one colour channel and skips alpha, the fourth byte of each
// pixel. Both pictures must have the same size, since the length of the first bounds the loop over
// both.
int MaxDifference(const Picture& a, const Picture& b) {
    int worst = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (i % 4 != 3) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    return worst;
}

class GifAnimationTest : public ::testing::Test {
protected:
    // The process id and the test name keep runs that go on at the same time out of each other's
    // files.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("mt-gif-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(GifAnimationTest, DecodesToTheFramesGivenLoopingAtTheirFrameRate) {
    // The second and third frames are equal on purpose: a writer that drops unchanged frames would
    // shorten the animation.
    const std::vector<Picture> frames = {Frame(1, {200, 30, 40}), Frame(6, {200, 30, 40}), Frame(6, {200, 30, 40}),
                                         Frame(12, {40, 160, 60}), Frame(18, {40, 160, 60})};
    const auto file = dir / "a.gif";
    {
        // The first and last frames together hold the background and both square colours, so the
        // palette covers every frame.
        platform::GifAnimation gif(file, kW, kH, 15, platform::GifPalette::FromSamples({&frames[0], &frames[4]}));
        for (const Picture& f : frames)
            ASSERT_TRUE(gif.AddFrame(f)) << gif.Error();
        ASSERT_TRUE(gif.Finish()) << gif.Error();
    }
    const mttest::GifFrames decoded = mttest::DecodeGif(file);
    ASSERT_TRUE(decoded.opened);
    EXPECT_EQ(decoded.width, kW);
    EXPECT_EQ(decoded.height, kH);
    EXPECT_TRUE(decoded.loopsForever);
    ASSERT_EQ(decoded.shown.size(), frames.size()) << "an unchanged frame still counts";
    // A tolerance of 8 per channel leaves room for the rounding of colours to a palette.
    for (std::size_t i = 0; i < frames.size(); ++i)
        EXPECT_LE(MaxDifference(decoded.shown[i], frames[i]), 8) << "frame " << i << ", drawn over the ones before";
    // GIF delays are whole hundredths, but a frame here lasts 6.67. A fixed 6 would add up to 30
    // and a fixed 7 to 35, so the delays have to vary to reach 33.
    EXPECT_EQ(std::accumulate(decoded.delays.begin(), decoded.delays.end(), 0), 33) << "5 frames at 15 per second";
    EXPECT_FALSE(std::filesystem::exists(dir / "a.gif.part"));
}

TEST_F(GifAnimationTest, AFailedWriteLeavesNoFileAndSaysWhy) {
    // The file size limit makes writes fail part-way, as a full disk does.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered, so the process may raise it again afterwards.
    small.rlim_cur = 3000;
    ::setrlimit(RLIMIT_FSIZE, &small);
    std::vector<Picture> noise;
    for (int f = 0; f < 30; ++f) {
        Picture p(kW * kH * 4);
        // Noise compresses badly: 30 frames of 384 pixels are 11,520 pixels, too much to fit in
        // 3000 bytes.
        for (std::size_t i = 0; i < p.size(); ++i)
            p[i] = static_cast<std::uint8_t>((i * 7919 + f * 104729) % 251);
        noise.push_back(std::move(p));
    }
    const auto gif = dir / "big.gif";
    const auto poster = dir / "big.png";
    {
        platform::AnimationEncoder encoder({gif, kW, kH, 15, 30, poster}, {noise[0], noise[1]});
        for (Picture& p : noise) {
            // Finished is tested as well, because an encoder that has failed may never have room
            // again and the loop would not end.
            while (!encoder.HasRoom() && !encoder.Finished())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (encoder.Finished()) break;
            encoder.PushFrame(p);
        }
        encoder.PushPoster(noise[0], kW, kH);
        while (!encoder.Finished())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ::setrlimit(RLIMIT_FSIZE, &old);
        // The limit has been put back by now, since a failing ASSERT leaves the test at once and
        // would skip the restore below.
        ASSERT_TRUE(encoder.Error().has_value());
        EXPECT_EQ(*encoder.Error(), std::strerror(EFBIG));
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_TRUE(std::filesystem::is_empty(dir)) << "no partial file is left behind";
}

TEST_F(GifAnimationTest, TheEncoderWritesTheAnimationThenThePoster) {
    const std::vector<Picture> frames = {Frame(2, {200, 30, 40}), Frame(9, {200, 30, 40}), Frame(16, {40, 160, 60})};
    const auto gif = dir / "m.gif";
    const auto poster = dir / "m.png";
    platform::AnimationEncoder encoder({gif, kW, kH, 10, 3, poster}, {frames[0], frames[2]});
    for (const Picture& f : frames) {
        while (!encoder.HasRoom())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        encoder.PushFrame(f);
    }
    EXPECT_FALSE(encoder.HasRoom()) << "no room past the frames announced";
    // With the animation's frames all pushed, the poster still waits for its own picture.
    EXPECT_FALSE(std::filesystem::exists(poster));
    encoder.PushPoster(frames[2], kW, kH);
    while (!encoder.Finished())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(encoder.Error().has_value()) << *encoder.Error();
    EXPECT_FLOAT_EQ(encoder.Progress(), 1.0f);
    EXPECT_EQ(mttest::DecodeGif(gif).shown.size(), 3u);
    EXPECT_GT(std::filesystem::file_size(poster), 0u);
}

TEST_F(GifAnimationTest, AnEncoderLeftUnfinishedRemovesWhatItWrote) {
    const Picture f = Frame(2, {200, 30, 40});
    {
        // Ten frames are announced but only two are pushed, so the destructor at the end of this
        // block meets an unfinished file and has to remove it.
        platform::AnimationEncoder encoder({dir / "gone.gif", kW, kH, 15, 10, std::nullopt}, {f});
        encoder.PushFrame(f);
        encoder.PushFrame(f);
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST(MediaFileWords, SayWhatWentWrongInPlainWords) {
    struct Case {
        int error;
        const char* says;
    };
    // Different causes share one sentence where the player can do the same about them, and an
    // error without its own wording, here ENOTDIR, falls back to the system's text.
    for (const Case& c :
         {Case{ENOSPC, "no space left on the disk"}, Case{EDQUOT, "no space left on the disk"},
          Case{EACCES, "no permission to write to /p/Marbletint"},
          Case{EROFS, "no permission to write to /p/Marbletint"}, Case{ENOTDIR, std::strerror(ENOTDIR)}})
        EXPECT_EQ(platform::MediaFile::Describe(c.error, "/p/Marbletint"), c.says) << c.error;
}

} // namespace
