// The drawn frame, checked on its PNG: marbles in their materials' colours, looks that differ, idle frames not drawn.
#include "DesktopFixture.h"

#include <cmath>

namespace {

using desktop_test::DesktopFixture;
using desktop_test::MakeMaterial;
using desktop_test::ReadPng;

// Two rows of marbles in one part: red on top, blue below.
class VisualSmokeTest : public DesktopFixture {
protected:
    // The marbles stand at x -1.8, -0.6, 0.6 and 1.8, added in pairs, so even indexes are red and
    // odd ones blue. The part is made first because each marble is attached to it.
    VisualSmokeTest() {
        part = &engine::GameObject::Create("Part")->GetTransform();
        for (int i = 0; i < 4; ++i) {
            const float x = -1.8f + 1.2f * static_cast<float>(i);
            marbles.push_back(AddMarble(part, {x, 0.8f, 0.0f}, red));
            marbles.push_back(AddMarble(part, {x, -0.8f, 0.0f}, blue));
        }
    }

    // Distance between colours, 0 to about 1.7.
    static float Distance(glm::vec3 a, glm::vec3 b) { return glm::length(a - b); }

    // Both materials are set up before the constructor's body runs, which hands them to the
    // marbles. The marbles share them, so a test can tell a marble's colour by comparing
    // references.
    engine::MaterialRef red = MakeMaterial("M01", {0.85f, 0.15f, 0.15f});
    engine::MaterialRef blue = MakeMaterial("M02", {0.15f, 0.3f, 0.85f});
    engine::Transform* part = nullptr;
    std::vector<engine::MeshRenderer*> marbles;
};

TEST_F(VisualSmokeTest, MarblesShowTheirMaterialsOverTheBackground) {
    Frames(2);
    const auto file = TempFile("marbles.png");
    ASSERT_TRUE(session->Capture(file));
    const desktop_test::Png png = ReadPng(file);
    ASSERT_EQ(png.width, kWidth);
    ASSERT_EQ(png.height, kHeight);

    EXPECT_LT(Distance(png.At({5.0f, 5.0f}), glm::vec3(0.9f)), 0.02f) << "a corner shows the camera's background";
    for (engine::MeshRenderer* marble : marbles) {
        // The marble's world position is projected to the screen, so the pixel read is the one at
        // its centre.
        const glm::vec3 seen = png.At(ScreenOf(marble->GetTransform().Position()));
        const glm::vec3 own(marble->SharedMaterial()->color);
        const glm::vec3 other(marble->SharedMaterial() == red ? blue->color : red->color);
        EXPECT_LT(Distance(seen, own), 0.2f) << "the centre of a marble is lit close to its material's colour";
        // Red and blue are about 1.0 apart, so shading may shift a colour somewhat, but it must
        // not bring it nearer to the other material.
        EXPECT_LT(Distance(seen, own), Distance(seen, other));
    }
}

TEST_F(VisualSmokeTest, DarkAndLightLooksAreDistinct) {
    const auto dark = MakeMaterial("Dark", {0.2f, 0.2f, 0.22f});
    const auto light = MakeMaterial("Light", {0.85f, 0.85f, 0.88f});
    // Puts one look on all the marbles, draws a frame so that the change shows, and averages the
    // three channels over the marbles' centres. Reading just the centres keeps the background out
    // of the result.
    auto brightness = [&](const engine::MaterialRef& look, const char* name) {
        for (engine::MeshRenderer* marble : marbles)
            marble->SetSharedMaterial(look);
        Frames(1);
        const auto file = TempFile(name);
        EXPECT_TRUE(session->Capture(file));
        const desktop_test::Png png = ReadPng(file);
        float sum = 0.0f;
        for (engine::MeshRenderer* marble : marbles) {
            const glm::vec3 c = png.At(ScreenOf(marble->GetTransform().Position()));
            sum += (c.r + c.g + c.b) / 3.0f;
        }
        return sum / static_cast<float>(marbles.size());
    };
    const float darkLook = brightness(dark, "dark.png");
    const float lightLook = brightness(light, "light.png");
    // The dark material averages about 0.21 and the light one 0.86; the limits of 0.35 and 0.7
    // allow for shading yet keep a clear gap between the looks.
    EXPECT_LT(darkLook, 0.35f);
    EXPECT_GT(lightLook, 0.7f);
}

TEST_F(VisualSmokeTest, IdleFramesDrawNothingAndAChangeDrawsOne) {
    // The new scene itself has to be drawn, so the count is taken once these frames have passed.
    Frames(3);
    const long drawn = session->Renderer().FramesDrawn();
    Frames(30);
    EXPECT_EQ(session->Renderer().FramesDrawn(), drawn) << "nothing changed, nothing drawn";

    // Marble 0 is red, so giving it the blue material is a real change.
    marbles[0]->SetSharedMaterial(blue);
    Frames(1);
    EXPECT_EQ(session->Renderer().FramesDrawn(), drawn + 1);
    part->SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
    Frames(1);
    EXPECT_EQ(session->Renderer().FramesDrawn(), drawn + 2) << "a part turning is a change";
    // Drawing must stop again after the changes: the total stays at two more than before them.
    Frames(30);
    EXPECT_EQ(session->Renderer().FramesDrawn(), drawn + 2);
}

} // namespace
