// The UI as drawn: a tinted background behind the scene, a nine-sliced rounded button, fills, a label and a model's
// picture.
#include "DesktopFixture.h"

#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using engine::GameObject;
using engine::Image;

// Pixels of the captured frame are compared with these colours. They lie much further apart than
// the tolerance of Near, so a pixel can match one of them at most.
const glm::vec3 kBackground{0.82f, 0.89f, 0.99f};
const glm::vec3 kGreen{0.2f, 0.7f, 0.3f};
const glm::vec3 kOrange{1.0f, 0.6f, 0.2f};

// The window is 360 x 640: reference pixels are drawn at half size.
class UiPaintTest : public desktop_test::DesktopFixture {
protected:
    // Two canvases are built: one in Background mode, filled by a single tinted image, and the
    // front one, which takes the elements under test. Where the front canvas draws nothing, a
    // check expects to see kBackground.
    UiPaintTest() {
        GameObject* back = GameObject::Create("Background");
        back->AddComponent<engine::Canvas>()->renderMode = engine::Canvas::RenderMode::Background;
        // Anchors from 0 to 1 with a zero size delta stretch the image over its whole parent.
        Element(back, "BG", glm::vec2(0.0f), glm::vec2(1.0f), {0.0f, 0.0f}, {0.0f, 0.0f})
            ->AddComponent<Image>()
            ->SetColor(glm::vec4(kBackground, 1.0f));
        front = GameObject::Create("Canvas");
        front->AddComponent<engine::Canvas>();
    }

    // Position and size are in reference pixels, with y growing upwards. With both anchors at the
    // centre, the position {-200, 300} lands at (180 - 100, 320 + 150) = (80, 470) in the picture,
    // counted from the bottom left.
    static GameObject* Element(GameObject* parent, const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                               glm::vec2 position, glm::vec2 size) {
        GameObject* object = GameObject::Create(name, &parent->GetTransform());
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->SetAnchors(anchorMin, anchorMax);
        rect->SetAnchoredPosition(position);
        rect->SetSizeDelta(size);
        return object;
    }
    // The square is 200 reference pixels wide, so 100 points on screen, 50 to each side of its
    // centre. It hangs on the front canvas, which the constructor has already made.
    Image* Filled(const char* name, glm::vec2 position, Image::FillMethod method, float amount) {
        auto* image =
            Element(front, name, glm::vec2(0.5f), glm::vec2(0.5f), position, {200.0f, 200.0f})->AddComponent<Image>();
        image->SetType(Image::Type::Filled);
        image->SetFillMethod(method);
        image->SetFillAmount(amount);
        image->SetColor(glm::vec4(kOrange, 1.0f));
        return image;
    }
    // Runs a frame first so that elements just built are in the picture, then saves it and reads
    // it back from the file. The capture is checked with EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    desktop_test::Png Draw() {
        Frames(1);
        const auto file = TempFile("ui.png");
        EXPECT_TRUE(session->Capture(file));
        return desktop_test::ReadPng(file);
    }
    // The distance is taken over all three channels together: a difference of 0.017 in each still
    // passes, 0.018 in each does not. That leaves room for rounding to 8 bits.
    static bool Near(glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 0.03f; }

    GameObject* front = nullptr;
};

TEST_F(UiPaintTest, BackgroundAndSlicedButton) {
    auto* button = Element(front, "BtnPlay", glm::vec2(0.5f), glm::vec2(0.5f), {0.0f, 0.0f}, {400.0f, 160.0f})
                       ->AddComponent<Image>(); // 80..280 x 280..360 on screen
    button->SetSprite(engine::Sprite::RoundedRect(40));
    button->SetType(Image::Type::Sliced);
    button->SetColor(glm::vec4(kGreen, 1.0f));
    const desktop_test::Png png = Draw();
    EXPECT_TRUE(Near(png.At({3.0f, 3.0f}), kBackground)) << "the background image covers the camera's colour";
    EXPECT_TRUE(Near(png.At({180.0f, 320.0f}), kGreen));
    // The point is 4 points in from the left edge at half height, where the side has to reach its
    // full width.
    EXPECT_TRUE(Near(png.At({84.0f, 320.0f}), kGreen)) << "the sides stay straight";
    // One point in from both the left edge at 80 and the lower edge at 280; a square corner would
    // show green here.
    EXPECT_TRUE(Near(png.At({81.0f, 281.0f}), kBackground)) << "the corners are round, at any size";
}

TEST_F(UiPaintTest, FillsShowTheirShareFromTheirOrigin) {
    Filled("Radial", {-200.0f, 300.0f}, Image::FillMethod::Radial360,
           0.5f); // centre (80, 470), from the bottom clockwise
    Filled("Bar", {200.0f, 300.0f}, Image::FillMethod::Horizontal, 0.25f); // 230..330 x 420..520
    Filled("Empty", {0.0f, -300.0f}, Image::FillMethod::Vertical, 0.0f);   // centre (180, 170)
    const desktop_test::Png png = Draw();
    EXPECT_TRUE(Near(png.At({60.0f, 470.0f}), kOrange)) << "half a turn clockwise from the bottom fills the left";
    EXPECT_TRUE(Near(png.At({100.0f, 470.0f}), kBackground));
    // A quarter of the bar's 100 points fills 230..255, so 240 lies inside the fill and 270 beyond
    // it.
    EXPECT_TRUE(Near(png.At({240.0f, 470.0f}), kOrange));
    EXPECT_TRUE(Near(png.At({270.0f, 470.0f}), kBackground));
    // With an amount of 0 even the centre of the image must leave the background showing.
    EXPECT_TRUE(Near(png.At({180.0f, 170.0f}), kBackground));
}

TEST_F(UiPaintTest, LabelsAndPicturesAreDrawn) {
    auto* label = Element(front, "txtTitle", glm::vec2(0.5f), glm::vec2(0.5f), {0.0f, 300.0f}, {600.0f, 120.0f})
                      ->AddComponent<engine::Text>(); // 30..330 x 440..500
    label->SetText("WWW");
    label->SetFontSize(100);
    label->SetColor({0.0f, 0.0f, 0.0f, 1.0f});
    label->SetAlignment(engine::TextAnchor::MiddleCenter);

    // The model is hidden in the scene; its picture is drawn as if it were shown.
    GameObject* model = GameObject::Create("Heart");
    AddMarble(&model->GetTransform(), {0.0f, 0.0f, 0.0f}, desktop_test::MakeMaterial("M01", {0.85f, 0.15f, 0.15f}));
    // With the model inactive, the red found later at the tile's centre has to come from the
    // picture and not from the scene.
    model->SetActive(false);
    engine::SpriteRef picture = engine::Renderer::Current()->RenderPicture(*model, {});
    // Stops the test here on a null picture, since the next line dereferences it.
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->size, glm::vec2(256.0f));
    auto* tile = Element(front, "Heart", glm::vec2(0.5f), glm::vec2(0.5f), {0.0f, -300.0f}, {200.0f, 200.0f})
                     ->AddComponent<Image>(); // centre (180, 170)
    tile->SetSprite(picture);

    const desktop_test::Png png = Draw();
    // The count does not depend on the exact shape of the glyphs: the label's box has 300 * 60 =
    // 18000 pixels, and more than 1000 of them must be nearly black.
    int dark = 0;
    for (int x = 30; x < 330; ++x)
        for (int y = 440; y < 500; ++y)
            dark += glm::length(png.At({x, y})) < 0.2f ? 1 : 0;
    EXPECT_GT(dark, 1000) << "the label's glyphs are drawn";
    const glm::vec3 centre = png.At({180.0f, 170.0f});
    // The bounds are loose because the marble is shaded. The background's red of 0.82 would pass
    // this one too; it is the green below, 0.89 in the background, that tells the two apart.
    EXPECT_GT(centre.r, 0.6f);
    EXPECT_LT(centre.g, 0.3f) << "the picture shows the red marble";
    EXPECT_TRUE(Near(png.At({95.0f, 175.0f}), kBackground)) << "around the marble the picture is transparent";
}

} // namespace
