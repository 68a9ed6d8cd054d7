// The UI's pointer-driven controls from real SDL mouse events: a slider dragged, a colour picked.
#include "DesktopFixture.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace {

using engine::GameObject;

// In the 360 x 640 window the canvas draws at half scale; both controls sit in the middle.
class UiControlsTest : public desktop_test::DesktopFixture {
protected:
    // The canvas must exist before Element is called without a parent, because that path
    // dereferences it.
    UiControlsTest() {
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }

    // Sizes are in reference pixels, twice the window's points: a width of 400 covers 200 points,
    // which around the centre at 180 gives 80..280.
    GameObject* Element(const char* name, glm::vec2 size, engine::Transform* parent = nullptr) {
        GameObject* object = GameObject::Create(name, parent != nullptr ? parent : &canvas->GetTransform());
        object->AddComponent<engine::RectTransform>()->SetSizeDelta(size);
        return object;
    }

    // The press gets a frame of its own, so a control reacts to it before the pointer moves. The
    // way is then covered in four equal moves, one a frame: from 100 to 230 they land on 132.5,
    // 165, 197.5 and 230.
    void Drag(glm::vec2 from, glm::vec2 to) {
        PushMouse(SDL_MOUSEMOTION, from);
        PushMouse(SDL_MOUSEBUTTONDOWN, from);
        Frames(1);
        // Counting from 1 to 4 makes the last move land exactly on the end point, where the button
        // is then released.
        for (int i = 1; i <= 4; ++i) {
            PushMouse(SDL_MOUSEMOTION, from + (to - from) * (static_cast<float>(i) / 4.0f));
            Frames(1);
        }
        PushMouse(SDL_MOUSEBUTTONUP, to);
        Frames(1);
    }

    GameObject* canvas = nullptr;
};

TEST_F(UiControlsTest, DraggingASliderSetsItsValueAndMovesItsFill) {
    GameObject* sliderObject = Element("SliderScale", {400.0f, 40.0f}); // 80..280 in the window
    sliderObject->AddComponent<engine::Image>();                        // the track, which takes the pointer
    auto* slider = sliderObject->AddComponent<engine::Slider>();
    // The fill has no size of its own; the slider shows its value by moving the fill's right
    // anchor, which the last check reads.
    GameObject* fill = Element("Fill", {0.0f, 0.0f}, &sliderObject->GetTransform());
    slider->fillRect = fill->GetComponent<engine::RectTransform>();
    slider->SetRange(10.0f, 60.0f);
    std::vector<float> heard;
    // Added after SetRange, so the first value heard comes from the drag and not from the setup.
    slider->AddValueChangedListener([&](float v) { heard.push_back(v); });

    Drag({100.0f, 320.0f}, {230.0f, 320.0f});
    // The drag ends at (230 - 80) / 200 = 0.75 of the track, so the value is 10 + 50 * 0.75 =
    // 47.5.
    EXPECT_NEAR(slider->Value(), 10.0f + 50.0f * 0.75f, 0.5f);
    ASSERT_FALSE(heard.empty());
    // The press at 100 is (100 - 80) / 200 = 0.1 of the track, a value of 15.
    EXPECT_NEAR(heard.front(), 10.0f + 50.0f * 0.1f, 0.5f) << "the press itself sets the value";
    EXPECT_FLOAT_EQ(heard.back(), slider->Value());
    EXPECT_NEAR(fill->GetComponent<engine::RectTransform>()->AnchorMax().x, 0.75f, 0.01f);
}

TEST_F(UiControlsTest, PressingThePickersSquarePicksAColourAndTellsTheListeners) {
    auto* picker = Element("Picker", {300.0f, 260.0f})->AddComponent<engine::ColorPicker>();
    picker->SetCurrentColor({0.8f, 0.3f, 0.4f, 1.0f});
    int heard = 0;
    // The starting colour is set before this, so the count covers just what the drag causes.
    picker->AddColorChangedListener([&](glm::vec4) { ++heard; });
    Frames(2);

    // Near the bottom left of the saturation-value square (105..227 x 255..377): close to black.
    Drag({110.0f, 372.0f}, {110.0f, 374.0f});
    const glm::vec4 picked = picker->CurrentColor();
    // The release at y 374 is 3 points above the square's lower edge at 377, about 0.02 of its
    // height, so even the brightest channel stays well below 0.2.
    EXPECT_LT(std::max({picked.r, picked.g, picked.b}), 0.2f);
    EXPECT_FLOAT_EQ(picked.a, 1.0f) << "the alpha is left alone";
    EXPECT_GT(heard, 0);
}

TEST_F(UiControlsTest, APickerNotPressedIgnoresThePointer) {
    auto* picker = Element("Picker", {300.0f, 260.0f})->AddComponent<engine::ColorPicker>();
    picker->SetCurrentColor({0.8f, 0.3f, 0.4f, 1.0f});
    picker->SetRaycastTarget(false); // so the press goes past it
    // The same drag changes the colour in the test above, so an unchanged colour here comes from
    // the raycast target being off.
    Drag({110.0f, 372.0f}, {110.0f, 374.0f});
    EXPECT_EQ(picker->CurrentColor(), glm::vec4(0.8f, 0.3f, 0.4f, 1.0f));
}

} // namespace
