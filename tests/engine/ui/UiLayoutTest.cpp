// Rect transforms laid out on a 720x1280 screen, and which graphic a press goes to.
#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::RectTransform;
using engine::UISystem;

namespace {

// The screen is the reference size, so a canvas scales by 1 and reference pixels are screen
// pixels (from the bottom left).
class UiLayoutTest : public ::testing::Test {
protected:
    // The fixture's world member is already built when this body runs, so GameObject::Create,
    // which is passed no world, is called while one exists.
    UiLayoutTest() {
        world.GetSystem<engine::InputSystem>().SetScreenSize(720, 1280);
        canvas = MakeCanvas("Canvas", 0);
    }

    // Makes a root object with no parent. Anchors from (0,0) to (1,1) stretch its rect over the
    // full screen, and that rect is the parent area the elements below are measured against.
    GameObject* MakeCanvas(const char* name, int sortingOrder) {
        GameObject* object = GameObject::Create(name);
        object->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
        object->AddComponent<RectTransform>()->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        return object;
    }

    // A graphic-carrying element under parent, with its rect set by the caller.
    static RectTransform* Element(GameObject* parent, const char* name) {
        GameObject* object = GameObject::Create(name, &parent->GetTransform());
        auto* rect = object->AddComponent<RectTransform>();
        object->AddComponent<engine::Image>();
        return rect;
    }

    // A new fixture is built for each test, so objects from one test never take part in another's
    // layout or raycast. Canvas is a plain pointer that the fixture does not delete.
    engine::World world;
    GameObject* canvas = nullptr;
};

struct AnchorCase {
    const char* what;
    // Anchors are fractions of the parent's rect and the pivot is a fraction of the element's own
    // size. The anchored position and size delta are in reference pixels.
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    // Bottom left corner and size in screen pixels.
    glm::vec2 expectedMin, expectedSize;
};

TEST_F(UiLayoutTest, AnchorsPivotAndOffsetsPlaceTheRect) {
    // Size is the anchor span plus sizeDelta, and the pivot sits at the same fraction of the
    // anchor span, moved by anchoredPosition. For the top right row: the pivot is at (720-16,
    // 1280-24) = (704, 1256), and taking off the full 100x50 size gives a minimum of (604, 1206).
    // For the 20 px margin: 720-40 = 680 wide, and 360-340 = 20 from the left.
    const std::vector<AnchorCase> table = {
        {"centred, default pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {260, 590},
         {200, 100}},
        {"centred, moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {200, 100}, {270, 570}, {200, 100}},
        {"bottom left corner, pivot at its own corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {16, 24},
         {100, 50},
         {16, 24},
         {100, 50}},
        {"top right corner, pivot at its own corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-16, -24},
         {100, 50},
         {604, 1206},
         {100, 50}},
        {"stretched over the whole parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {720, 1280}},
        {"stretched with a 20 px margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20}, {680, 1240}},
        {"a band across the top fifth", {0, 0.8f}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 1024}, {720, 256}},
        {"a column down the left, 120 wide", {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {120, 0}, {0, 0}, {120, 1280}},
    };
    for (const AnchorCase& c : table) {
        SCOPED_TRACE(c.what);
        // Elements of earlier rows stay on the canvas as siblings, so the expected values also
        // require that siblings do not affect one another's rects.
        RectTransform* rect = Element(canvas, c.what);
        rect->SetAnchors(c.anchorMin, c.anchorMax);
        rect->SetPivot(c.pivot);
        rect->SetAnchoredPosition(c.anchoredPosition);
        rect->SetSizeDelta(c.sizeDelta);
        const std::optional<engine::UIRect> placed = UISystem::Current().ScreenRectOf(rect->GetGameObject());
        // The optional is dereferenced below, so an empty result has to end the test here.
        ASSERT_TRUE(placed.has_value());
        EXPECT_NEAR(placed->min.x, c.expectedMin.x, 1e-3f);
        EXPECT_NEAR(placed->min.y, c.expectedMin.y, 1e-3f);
        EXPECT_NEAR(placed->size.x, c.expectedSize.x, 1e-3f);
        EXPECT_NEAR(placed->size.y, c.expectedSize.y, 1e-3f);
    }
}

TEST_F(UiLayoutTest, AChildIsPlacedInsideItsParentsRect) {
    // The panel covers (100,200) to (500,500). The child's top right corner is pinned to the
    // panel's, so its minimum is (500-50, 500-40) = (450,460). Measured against the canvas instead
    // it would be (670,1240).
    RectTransform* panel = Element(canvas, "panel");
    panel->SetAnchors({0, 0}, {0, 0});
    panel->SetPivot({0, 0});
    panel->SetAnchoredPosition({100, 200});
    panel->SetSizeDelta({400, 300});
    RectTransform* child = Element(&panel->GetGameObject(), "child");
    child->SetAnchors({1, 1}, {1, 1});
    child->SetPivot({1, 1});
    child->SetSizeDelta({50, 40});
    const std::optional<engine::UIRect> placed = UISystem::Current().ScreenRectOf(child->GetGameObject());
    ASSERT_TRUE(placed.has_value());
    EXPECT_NEAR(placed->min.x, 450.0f, 1e-3f);
    EXPECT_NEAR(placed->min.y, 460.0f, 1e-3f);
}

TEST_F(UiLayoutTest, APressGoesToTheTopmostGraphicThatTakesThePointer) {
    // Later siblings draw over earlier ones; a higher sorting order draws over the whole canvas.
    RectTransform* back = Element(canvas, "back");
    // Anchors, pivot and position are left at their defaults, which the expected hits need to be
    // centred: back then covers x 160 to 560 and front x 260 to 460, so x = 510 lies in back
    // alone.
    back->SetSizeDelta({400, 400});
    RectTransform* front = Element(canvas, "front");
    front->SetSizeDelta({200, 200});
    const glm::vec2 centre{360, 640};
    const glm::vec2 onlyBack{360 + 150, 640};
    UISystem& ui = UISystem::Current();

    EXPECT_EQ(ui.Raycast(centre), front->GetGameObject().GetComponent<engine::Image>());
    EXPECT_EQ(ui.Raycast(onlyBack), back->GetGameObject().GetComponent<engine::Image>());
    // The canvas covers this point too but carries no Image, so a press outside both elements hits
    // nothing.
    EXPECT_EQ(ui.Raycast({20, 20}), nullptr);

    // Front is still active and on top here; it merely stops taking the pointer, so the press
    // falls through to back. It is switched on again so that the next check starts from the same
    // state.
    front->GetGameObject().GetComponent<engine::Image>()->SetRaycastTarget(false);
    EXPECT_EQ(ui.Raycast(centre), back->GetGameObject().GetComponent<engine::Image>());
    front->GetGameObject().GetComponent<engine::Image>()->SetRaycastTarget(true);

    front->GetGameObject().SetActive(false);
    EXPECT_EQ(ui.Raycast(centre), back->GetGameObject().GetComponent<engine::Image>());
    front->GetGameObject().SetActive(true);

    // Sorting order 5 against the first canvas's 0 puts this one on top, whatever the order of the
    // elements inside each canvas.
    GameObject* overlay = MakeCanvas("Overlay", 5);
    RectTransform* top = Element(overlay, "top");
    top->SetSizeDelta({100, 100});
    EXPECT_EQ(ui.Raycast(centre), top->GetGameObject().GetComponent<engine::Image>());
    // The sorting order is still 5 and top still covers the centre, so the render mode alone puts
    // this canvas behind the other one for presses.
    overlay->GetComponent<engine::Canvas>()->renderMode = engine::Canvas::RenderMode::Background;
    EXPECT_EQ(ui.Raycast(centre), front->GetGameObject().GetComponent<engine::Image>());
}

} // namespace
