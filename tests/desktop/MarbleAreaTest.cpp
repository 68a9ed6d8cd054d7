// The marble layer is laid over the frame only where marbles were drawn: every marble still shows up to its outline.
#include "DesktopFixture.h"

namespace {

using desktop_test::DesktopFixture;
using desktop_test::MakeMaterial;
using desktop_test::ReadPng;

struct AreaCase {
    const char* name;
    std::vector<std::vector<glm::vec3>> parts; // marbles' places, a list a part; the camera is at (0, 0, -10)
};

class MarbleAreaTest : public DesktopFixture, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(MarbleAreaTest, EveryMarbleShowsToItsOutline) {
    const engine::MaterialRef green = MakeMaterial("M01", {0.2f, 0.7f, 0.3f});
    std::vector<glm::vec3> places;
    for (const std::vector<glm::vec3>& part : GetParam().parts) {
        engine::Transform* parent = &engine::GameObject::Create("Part")->GetTransform();
        for (glm::vec3 place : part) {
            AddMarble(parent, place, green);
            places.push_back(place);
        }
    }
    Frames(2);
    const auto file = std::filesystem::temp_directory_path() / (std::string("MarbleArea_") + GetParam().name + ".png");
    ASSERT_TRUE(session->Capture(file));
    const desktop_test::Png png = ReadPng(file);
    ASSERT_EQ(png.width, kWidth);
    for (glm::vec3 place : places) {
        // Just inside the outline (the radius is 0.5), on the four sides, seen from the camera.
        constexpr float reach = 0.42f;
        for (glm::vec3 side : {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, -1, 0)}) {
            const glm::vec2 at = ScreenOf(place + side * reach);
            if (at.x < 0.0f || at.y < 0.0f || at.x >= kWidth || at.y >= kHeight) continue;
            EXPECT_GT(glm::length(png.At(at) - glm::vec3(0.9f)), 0.1f)
                << "the marble, not the background, at " << at.x << ", " << at.y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, MarbleAreaTest,
    ::testing::Values(AreaCase{"OneInTheMiddle", {{{0.0f, 0.0f, 0.0f}}}},
                      AreaCase{"OnePartAcrossTheWindow", {{{-2.6f, 4.9f, 0.0f}, {2.6f, -4.9f, 0.0f}}}},
                      AreaCase{"PartsInOppositeCorners", {{{-2.6f, -4.9f, 0.0f}}, {{2.6f, 4.9f, 0.0f}}}},
                      AreaCase{"NearTheCamera", {{{0.5f, 0.3f, -8.0f}}, {{-1.0f, -2.0f, 4.0f}}}},
                      AreaCase{"AcrossAnEdge", {{{-3.3f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f}}}}),
    [](const ::testing::TestParamInfo<AreaCase>& layout) { return std::string(layout.param.name); });

} // namespace
