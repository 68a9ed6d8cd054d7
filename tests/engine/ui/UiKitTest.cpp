// The UI kit's builders, a bound button click and the supersampling painter.
#include "engine/ui/UiKit.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpritePainter.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

using engine::GameObject;
using engine::UiKit;
using engine::UiPlace;

namespace {

class Counter : public engine::Cloneable<Counter> {
public:
    std::vector<int>* clicks = nullptr; // outlives the component
    // Writes through the pointer without a check, so clicks has to be set before the first call.
    void Add(int amount) { clicks->push_back(amount); }
};

class UiKitTest : public ::testing::Test {
protected:
    engine::World world;
};

TEST_F(UiKitTest, NodesTakeTheirPlaceAndLayersTheirCanvas) {
    // The eight numbers all differ, so swapped or mixed-up fields can't pass unnoticed.
    const UiPlace place{{0.1f, 0.2f}, {0.3f, 0.4f}, {5.0f, -6.0f}, {70.0f, 80.0f}};
    // The last argument makes the node inactive. An inactive node must still not count as a
    // template; that mark comes from TemplateNode.
    GameObject* node = UiKit::Node(nullptr, "Node", place, false);
    GameObject* copyable = UiKit::TemplateNode(nullptr, "Template", place);
    EXPECT_FALSE(node->ActiveSelf());
    EXPECT_FALSE(node->IsTemplate());
    EXPECT_TRUE(copyable->IsTemplate());
    for (GameObject* object : {node, copyable}) {
        const auto* rect = object->GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr) << object->Name();
        EXPECT_EQ(rect->AnchorMin(), place.anchorMin) << object->Name();
        EXPECT_EQ(rect->AnchorMax(), place.anchorMax) << object->Name();
        EXPECT_EQ(rect->AnchoredPosition(), place.position) << object->Name();
        EXPECT_EQ(rect->SizeDelta(), place.size) << object->Name();
    }

    GameObject* back = UiKit::Layer(&node->GetTransform(), "Back", 3, true, true);
    const auto* canvas = back->GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->renderMode, engine::Canvas::RenderMode::Background);
    EXPECT_EQ(canvas->sortingOrder, 3);
    // With both flags left at their defaults, the layer is an overlay instead of a background.
    EXPECT_EQ(UiKit::Layer(nullptr, "Front", 7)->GetComponent<engine::Canvas>()->renderMode,
              engine::Canvas::RenderMode::Overlay);
}

TEST_F(UiKitTest, OnlyRectanglesTakePresses) {
    GameObject* root = UiKit::Layer(nullptr, "Root", 0);
    // A full-size icon, fill or label that took presses could catch those meant for the rectangle
    // beneath it.
    EXPECT_TRUE(UiKit::Rect(*root, "Rect", UiPlace::Fill(), glm::vec4(1.0f))->RaycastTarget());
    EXPECT_FALSE(UiKit::Icon(*root, "Icon", UiPlace::Fill(), nullptr)->RaycastTarget());
    EXPECT_FALSE(UiKit::Fill(*root, "Fill", nullptr)->RaycastTarget());
    engine::Text* label = UiKit::Label(*root, "Label", UiPlace::Fill(), "Hi", 30, glm::vec4(1.0f), true);
    EXPECT_FALSE(label->RaycastTarget());
    EXPECT_EQ(label->GetFontStyle(), engine::FontStyle::Bold);
}

TEST_F(UiKitTest, ABoundClickCallsTheMethodOnlyWhileItsOwnerLives) {
    GameObject* root = UiKit::Layer(nullptr, "Root", 0);
    // Rect returns the component it made, so the button is added to that component's own object.
    auto* button =
        UiKit::Rect(*root, "Button", UiPlace::Fill(), glm::vec4(1.0f))->GetGameObject().AddComponent<engine::Button>();
    GameObject* owner = GameObject::Create("Owner");
    auto* counter = owner->AddComponent<Counter>();
    std::vector<int> clicks;
    // The vector is declared outside the component, so it can still be read after the owner is
    // destroyed below.
    counter->clicks = &clicks;
    engine::Bind(button, counter, &Counter::Add, 4);
    // Binding to an empty handle must be harmless. The 9 differs from the 4 above, so a call that
    // came through anyway would show in the list.
    engine::Bind(engine::Handle<engine::Button>(), counter, &Counter::Add, 9); // no button: nothing wired
    ASSERT_TRUE(button->Click());
    EXPECT_EQ(clicks, std::vector<int>{4});

    GameObject::DestroyImmediate(owner);
    // Click reports the button's own reaction, so it stays true. The unchanged list shows that the
    // bound method was skipped, not called on a destroyed component.
    EXPECT_TRUE(button->Click()); // the button still reacts, but its owner is gone
    EXPECT_EQ(clicks, std::vector<int>{4});
}

// One painted colour and the bytes expected in all pixels. The other half of a pixel is clear, so
// averaging halves the four channels; dividing by alpha then gives the straight colour. For
// HalfRed the average is (0.5, 0, 0, 0.5): red is 0.5 / 0.5 = 255, and alpha 127.5 rounds to 128.
struct PaintCase {
    const char* name;
    glm::vec4 premultiplied; // what the shader gives on the left half of every pixel
    std::array<std::uint8_t, 4> pixel;
};

class PainterTest : public ::testing::TestWithParam<PaintCase> {};

TEST_P(PainterTest, SamplesAverageIntoStraightColour) {
    const PaintCase& c = GetParam();
    const engine::SpriteRef sprite = engine::SpritePainter::Paint(2, 3, "Test", [&c](glm::vec2 p) {
        // Subtracting the whole part leaves the position within the pixel, which holds for
        // coordinates that are not negative. The test needs the samples split evenly between the
        // two halves.
        return p.x - static_cast<float>(static_cast<int>(p.x)) < 0.5f ? c.premultiplied : glm::vec4(0.0f);
    });
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->texture, nullptr);
    ASSERT_EQ(sprite->texture->width, 2);
    ASSERT_EQ(sprite->texture->height, 3);
    ASSERT_EQ(sprite->texture->pixels.size(), 2u * 3u * 4u);
    // Moves on by four bytes a pixel. All pixels get the same picture, so one expected value
    // serves the whole texture.
    for (std::size_t at = 0; at < sprite->texture->pixels.size(); at += 4)
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_EQ(sprite->texture->pixels[at + k], c.pixel[k]) << "byte " << at + k;
}

// HalfOfHalfBlue averages to 0.25 in blue and alpha: alpha is 63.75, rounded to 64, while blue is
// still 0.25 / 0.25 = 255. In Clear there is no alpha to divide by, and the expected result is
// white with alpha 0.
INSTANTIATE_TEST_SUITE_P(Cases, PainterTest,
                         ::testing::Values(PaintCase{"Clear", glm::vec4(0.0f), {255, 255, 255, 0}},
                                           PaintCase{"HalfRed", {1.0f, 0.0f, 0.0f, 1.0f}, {255, 0, 0, 128}},
                                           PaintCase{"HalfOfHalfBlue", {0.0f, 0.0f, 0.5f, 0.5f}, {0, 0, 255, 64}}),
                         [](const ::testing::TestParamInfo<PaintCase>& param) {
                             // The case name becomes part of the test's name, so it must be unique
                             // and made of letters, digits or underscores.
                             return std::string(param.param.name);
                         });

} // namespace
