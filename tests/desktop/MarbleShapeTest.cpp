// A marble drawn as a point looks as it does drawn as a square: in the middle, off the axis, across the window's edges.
#include "DesktopFixture.h"

namespace {

using desktop_test::DesktopFixture;
using desktop_test::MakeMaterial;
using desktop_test::Png;
using desktop_test::ReadPng;

struct ShapeCase {
    const char* name;
    glm::vec3 position; // the camera is at (0, 0, -10) looking along +z
    bool centreOff;     // the marble's centre lies outside the window, a part of it inside
};

// Pixels of the window where the two pictures differ by more than a rounding.
int Differing(const Png& a, const Png& b) {
    int count = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const glm::vec2 p(x, y);
            if (glm::any(glm::greaterThan(glm::abs(a.At(p) - b.At(p)), glm::vec3(0.03f)))) ++count;
        }
    return count;
}

// Pixels of the window in about the marble's colour.
int Showing(const Png& png, glm::vec3 color) {
    int count = 0;
    for (int y = 0; y < png.height; ++y)
        for (int x = 0; x < png.width; ++x)
            if (glm::length(png.At(glm::vec2(x, y)) - color) < 0.25f) ++count;
    return count;
}

class MarbleShapeTest : public DesktopFixture, public ::testing::WithParamInterface<ShapeCase> {
protected:
    // The model drawn once per marble (always squares) or instanced (points where they fit).
    Png Drawn(bool squares, const char* file) {
        session->Renderer().Marbles().SetOneDrawPerMarble(squares);
        session->Renderer().SetDirty();
        Frames(1);
        const auto path =
            std::filesystem::temp_directory_path() / (std::string("MarbleShape_") + GetParam().name + "_" + file);
        EXPECT_TRUE(session->Capture(path));
        return ReadPng(path);
    }

    engine::MaterialRef green = MakeMaterial("M01", {0.2f, 0.7f, 0.3f});
};

TEST_P(MarbleShapeTest, PointAndSquareDrawTheSameMarble) {
    engine::Transform* part = &engine::GameObject::Create("Part")->GetTransform();
    AddMarble(part, GetParam().position, green);
    AddMarble(part, GetParam().position + glm::vec3(0.9f, 0.3f, 0.4f), MakeMaterial("M02", {0.8f, 0.3f, 0.2f}));
    const glm::vec2 centre = ScreenOf(GetParam().position);
    const bool inside = centre.x >= 0.0f && centre.y >= 0.0f && centre.x < kWidth && centre.y < kHeight;
    ASSERT_EQ(!inside, GetParam().centreOff) << centre.x << ", " << centre.y;
    Frames(1);
    const Png squares = Drawn(true, "squares.png");
    const Png points = Drawn(false, "points.png");
    ASSERT_EQ(points.width, kWidth);
    EXPECT_GT(Showing(points, glm::vec3(green->color)), 20) << "the marble shows";
    EXPECT_LE(Differing(squares, points), 12) << "only outline pixels may round the other way";
}

INSTANTIATE_TEST_SUITE_P(Places, MarbleShapeTest,
                         ::testing::Values(ShapeCase{"Middle", {0.0f, 0.0f, 0.0f}, false},
                                           ShapeCase{"OffTheAxis", {2.2f, 4.3f, 0.0f}, false},
                                           ShapeCase{"AcrossTheLeftEdge", {-3.35f, 0.0f, 0.0f}, true},
                                           ShapeCase{"AcrossTheTopEdge", {0.5f, 5.85f, 0.0f}, true},
                                           ShapeCase{"AcrossACorner", {3.3f, -5.8f, 0.0f}, true},
                                           ShapeCase{"TooNearForAPoint", {0.3f, 0.0f, -8.6f}, false}),
                         [](const ::testing::TestParamInfo<ShapeCase>& shape) {
                             return std::string(shape.param.name);
                         });

} // namespace
