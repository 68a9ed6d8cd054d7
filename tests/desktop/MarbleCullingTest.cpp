// The quick ways of drawing the marbles (hidden ones left out, straight into the window while moving) change no pixel.
#include "DesktopFixture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

using desktop_test::DesktopFixture;
using desktop_test::MakeMaterial;
using desktop_test::Png;
using desktop_test::ReadPng;

struct TurnCase {
    const char* name;
    glm::vec3 angles;   // the model's turn, degrees
    glm::vec3 position; // where the model stands; the camera is at (0, 0, -10) looking along +z
    float spacing;      // between neighbouring centres, in marble diameters: below 1 they overlap
};

class MarbleCullingTest : public DesktopFixture, public ::testing::WithParamInterface<TurnCase> {
protected:
    static constexpr int kSide = 10;
    static constexpr int kPerPart = 150;

    // A solid block of marbles in parts of a hundred and fifty, some of them smaller, coloured
    // in stripes, in a part that is turned, placed and shrunk as a whole.
    void BuildBlock() {
        model = &engine::GameObject::Create("Model")->GetTransform();
        model->SetLocalPosition(GetParam().position);
        model->SetLocalEulerAngles(GetParam().angles);
        model->SetLocalScale(glm::vec3(0.4f));
        const engine::MaterialRef colours[] = {MakeMaterial("M01", {0.9f, 0.3f, 0.3f}),
                                               MakeMaterial("M02", {0.3f, 0.5f, 0.9f}, 0.3f),
                                               MakeMaterial("M03", {0.3f, 0.8f, 0.4f})};
        engine::Transform* part = nullptr;
        const float middle = static_cast<float>(kSide - 1) * 0.5f;
        for (int i = 0; i < kSide * kSide * kSide; ++i) {
            if (i % kPerPart == 0) part = &engine::GameObject::Create("Part", model)->GetTransform();
            const glm::vec3 cell(i % kSide, (i / kSide) % kSide, i / (kSide * kSide));
            engine::MeshRenderer* marble =
                AddMarble(part, (cell - middle) * GetParam().spacing, colours[static_cast<std::size_t>(i / 7 % 3)]);
            if (i % 11 == 0) marble->GetTransform().SetLocalScale(glm::vec3(0.7f));
            marbles.push_back(marble);
        }
    }

    Png Drawn(bool culling, const char* file) {
        session->Renderer().Marbles().SetCulling(culling);
        session->Renderer().SetDirty();
        Frames(1);
        return Shot(file);
    }
    // A frame drawn for the picture; every marble is drawn afresh when the view was made stale.
    Png Shot(const char* file) {
        const auto path =
            std::filesystem::temp_directory_path() / (std::string("MarbleCulling_") + GetParam().name + "_" + file);
        EXPECT_TRUE(session->Capture(path));
        return ReadPng(path);
    }
    engine::Transform* model = nullptr;
    std::vector<engine::MeshRenderer*> marbles;
    engine::MaterialRef gold = MakeMaterial("M04", {0.9f, 0.8f, 0.2f});

    static int Differing(const Png& a, const Png& b) {
        int differing = 0;
        for (std::size_t i = 0; i < a.rgba.size(); ++i)
            differing += a.rgba[i] != b.rgba[i] ? 1 : 0;
        return differing;
    }
};

TEST_P(MarbleCullingTest, LeavesOutHiddenMarblesAndChangesNoPixel) {
    BuildBlock();
    Frames(1);
    const Png culled = Drawn(true, "culled.png");
    const std::size_t leftOut = session->Renderer().Marbles().Culled();
    const Png all = Drawn(false, "all.png");
    EXPECT_EQ(session->Renderer().Marbles().Culled(), 0u);
    ASSERT_EQ(culled.width, kWidth);
    ASSERT_EQ(culled.rgba.size(), all.rgba.size());
    EXPECT_EQ(Differing(culled, all), 0);
    EXPECT_GT(leftOut, static_cast<std::size_t>(kSide * kSide * kSide / 4)) << "most of a solid block is hidden";
}

TEST_P(MarbleCullingTest, DrawsTheSamePixelsStraightIntoTheWindowAsThroughTheLayer) {
    BuildBlock();
    Frames(1);
    const Png layered = Shot("layered.png"); // the layer, drawn once, laid over the frame
    session->Renderer().SetDirty();
    Frames(1);
    session->Renderer().SetDirty();
    const Png straight = Shot("straight.png"); // drawn afresh twice running: as while turning
    ASSERT_EQ(layered.width, kWidth);
    ASSERT_EQ(layered.rgba.size(), straight.rgba.size());
    EXPECT_EQ(Differing(layered, straight), 0);
}

TEST_P(MarbleCullingTest, AfterTurningARecolouredMarbleIsAllThatIsDrawnAgain) {
    BuildBlock();
    Frames(1);
    for (int frame = 1; frame <= 3; ++frame) { // turning: drawn straight into the window
        model->SetLocalEulerAngles(GetParam().angles + glm::vec3(0.0f, 5.0f * static_cast<float>(frame), 0.0f));
        Frames(1);
    }
    marbles.front()->SetSharedMaterial(gold);
    Frames(1); // the layer is drawn afresh, once
    marbles.back()->SetSharedMaterial(gold);
    Frames(1);
    EXPECT_EQ(session->Renderer().Marbles().DrawCalls(), 1) << "only the recoloured marble";
    const Png repainted = Shot("repainted.png");
    session->Renderer().SetDirty();
    Frames(1);
    const Png redrawn = Shot("redrawn.png");
    ASSERT_EQ(repainted.width, kWidth);
    EXPECT_EQ(Differing(repainted, redrawn), 0);
}

INSTANTIATE_TEST_SUITE_P(Sides, MarbleCullingTest,
                         ::testing::Values(TurnCase{"FaceOn", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1.0f},
                                           TurnCase{"Tilted", {10.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1.0f},
                                           TurnCase{"Corner", {35.0f, 45.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1.0f},
                                           TurnCase{"EdgeOn", {10.0f, 90.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1.0f},
                                           TurnCase{"Overlapping", {20.0f, 135.0f, 5.0f}, {0.0f, 0.0f, 0.0f}, 0.85f},
                                           TurnCase{"OffTheAxis", {-15.0f, 200.0f, 0.0f}, {1.5f, 2.5f, 1.0f}, 1.0f},
                                           TurnCase{"AcrossTheEdge", {0.0f, 30.0f, 0.0f}, {-3.2f, 0.0f, 0.0f}, 0.9f},
                                           TurnCase{"Near", {25.0f, 60.0f, 0.0f}, {0.0f, 0.0f, -2.5f}, 1.0f},
                                           TurnCase{"FarAway", {10.0f, 20.0f, 0.0f}, {0.0f, 0.0f, 25.0f}, 1.0f}),
                         [](const ::testing::TestParamInfo<TurnCase>& turn) { return std::string(turn.param.name); });

} // namespace
