// The real-time loop end to end: the scene built when the window is ready, N frames, a screenshot, the exit status.
#include "DesktopFixture.h"

#include "platform/desktop/DesktopDriver.h"

#include "engine/render/Renderer.h"

namespace {

// Calls DesktopDriver::Run as a program would and checks its exit status, its frame count and the
// picture it leaves. The camera is made in onReady, when the renderer must already exist, and its
// background is what the screenshot shows. A second run starts with the stop flag raised and must
// draw no frame.
TEST(DesktopDriverTest, RunsTheFramesAndWritesTheLastOneAsAPicture) {
    engine::World world;
    const auto file = std::filesystem::temp_directory_path() / "DesktopDriverTest_last.png";
    // A picture left by an earlier run would otherwise pass for this one's.
    std::filesystem::remove(file);
    platform::DesktopOptions options;
    options.width = 200;
    options.height = 300;
    options.frames = 3;
    options.screenshot = file;
    bool rendererReady = false;
    options.onReady = [&] {
        rendererReady = engine::Renderer::Current() != nullptr;
        auto* camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
        camera->backgroundColor = {0.0f, 0.5f, 0.0f, 1.0f};
    };
    const std::atomic<bool> stop{false};
    EXPECT_EQ(platform::DesktopDriver::Run(world, options, stop), 0);
    EXPECT_TRUE(rendererReady) << "the first scene can already render pictures";
    EXPECT_EQ(world.GetClock().FrameCount(), 3);
    const desktop_test::Png png = desktop_test::ReadPng(file);
    // Fatal, because At does not check its position against the picture's size.
    ASSERT_EQ(png.width, 200);
    ASSERT_EQ(png.height, 300);
    EXPECT_NEAR(png.At({100.0f, 150.0f}).g, 0.5f, 0.01f);
    EXPECT_EQ(engine::Renderer::Current(), nullptr) << "the backend is gone with the run";
}

TEST(DesktopDriverTest, TheStopFlagEndsTheRunAtOnce) {
    engine::World world;
    platform::DesktopOptions options;
    options.width = 100;
    options.height = 100;
    const std::atomic<bool> stop{true};
    EXPECT_EQ(platform::DesktopDriver::Run(world, options, stop), 0);
    EXPECT_EQ(world.GetClock().FrameCount(), 0);
}

} // namespace
