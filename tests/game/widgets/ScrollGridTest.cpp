// The selection screen's grid: two or three columns by width, drag and wheel scrolling, taps that stay taps.
#include "widgets/ScrollGrid.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

namespace mttest {
namespace {

using engine::GameObject;

// Puts 16 tiles in a full-window scroll view and drives it with scripted touches. Three columns
// make six rows, the last with a single tile; two columns make eight. Each tile's button adds its
// index to tapped, so a test can tell a scroll from a tap.
class ScrollGridTest : public ::testing::Test {
protected:
    static constexpr int kTiles = 16;

    ScrollGridTest() {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::RectTransform>()->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        GameObject* view = GameObject::Create("ScrollView", &canvas->GetTransform());
        auto* rect = view->AddComponent<engine::RectTransform>();
        rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        rect->SetSizeDelta({0.0f, 0.0f});
        view->AddComponent<engine::Image>()->SetColor(glm::vec4(0.0f));
        GameObject* content = GameObject::Create("transformsConten", &view->GetTransform());
        content->AddComponent<engine::RectTransform>();
        grid = view->AddComponent<mt::ScrollGrid>();
        grid->content = content;
        for (int i = 0; i < kTiles; ++i) {
            GameObject* tile = GameObject::Create(fmt::format("Tile{}", i), &content->GetTransform());
            tile->AddComponent<engine::RectTransform>();
            tile->AddComponent<engine::Image>();
            tile->AddComponent<engine::Button>()->AddListener([this, i] { tapped.push_back(i); });
        }
        // One frame lets the grid lay out its tiles before a test reads its columns or offsets.
        Frames(1);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(1.0 / 60.0);
    }
    // Adding a half rounds to the nearest frame. Plain truncation would lose a frame whenever the
    // product came out just below a whole number, such as 11.999 instead of 12.
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
    double Now() { return world.GetClock().Now(); }

    engine::World world;
    // Built from world, so it has to be declared after it.
    engine::ScriptedInput input{world};
    mt::ScrollGrid* grid = nullptr;
    std::vector<int> tapped;
};

TEST_F(ScrollGridTest, ThreeColumnsOnThePortraitWindowTwoOnANarrowOne) {
    EXPECT_EQ(grid->Columns(), 3);
    EXPECT_GT(grid->MaxOffset(), 0.0f) << "six rows do not fit";
    world.GetSystem<engine::InputSystem>().SetScreenSize(500, 1280);
    Frames(1);
    EXPECT_EQ(grid->Columns(), 2);
}

TEST_F(ScrollGridTest, ADragScrollsWithoutTappingAndATapStillTaps) {
    input.Sweep({{200.0f, 1000.0f}, {200.0f, 600.0f}}, Now(), 0.4);
    // The wait is longer than the 0.4 s sweep, so the release has been played too and a tap
    // wrongly made from it would already be recorded.
    Seconds(0.6);
    EXPECT_GT(grid->ScrollOffset(), 300.0f) << "content follows the finger up";
    EXPECT_TRUE(tapped.empty()) << "a drag is no tap";

    input.Tap({360.0f, 760.0f}, Now()); // on the fifth row, scrolled as it is now
    Seconds(0.2);
    EXPECT_EQ(tapped.size(), 1u);
}

TEST_F(ScrollGridTest, ScrollingStopsAtBothEnds) {
    // Four sweeps of 1100 px each push well past the end of the content. The pause after them lets
    // the movement come to rest before the offset is compared exactly with its limit.
    for (int i = 0; i < 4; ++i) {
        input.Sweep({{200.0f, 1200.0f}, {200.0f, 100.0f}}, Now(), 0.2);
        Seconds(0.4);
    }
    Seconds(1.0);
    EXPECT_FLOAT_EQ(grid->ScrollOffset(), grid->MaxOffset());
    input.Sweep({{200.0f, 100.0f}, {200.0f, 1200.0f}}, Now(), 0.2);
    Seconds(1.5);
    EXPECT_FLOAT_EQ(grid->ScrollOffset(), 0.0f);
}

} // namespace
} // namespace mttest
