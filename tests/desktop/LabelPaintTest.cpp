// Labels on the scene as drawn: a haloed number and a symbol over a marble, under the UI.
#include "DesktopFixture.h"

#include "engine/render/ScreenLabels.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "view/SymbolArt.h"

namespace {

const glm::vec3 kDarkLook{0.26f, 0.30f, 0.35f};

class LabelPaintTest : public desktop_test::DesktopFixture {
protected:
    LabelPaintTest() {
        AddMarble(nullptr, {0.0f, 0.0f, 0.0f}, desktop_test::MakeMaterial("BlackDefault", kDarkLook, 0.0f));
        centre = ScreenOf({0.0f, 0.0f, 0.0f});
        // Projects the marble's left and right edges, half a unit either side of its centre, to
        // get its width in screen pixels.
        diameter = ScreenOf({0.5f, 0.0f, 0.0f}).x - ScreenOf({-0.5f, 0.0f, 0.0f}).x;
    }
    engine::ScreenLabel Number(const std::string& text) const {
        engine::ScreenLabel label;
        label.center = centre;
        label.diameter = diameter;
        label.text = text;
        label.ink = glm::vec4(1.0f);
        label.halo = glm::vec4(0.05f, 0.05f, 0.1f, 1.0f);
        return label;
    }
    // Pixels of the marble's inner half that are near white or near the halo's black.
    std::pair<int, int> InkAndHalo(const std::vector<engine::ScreenLabel>& labels) {
        // Set before the frame is run, so the capture shows these labels.
        engine::ScreenLabels::Current().Set(labels);
        Frames(1);
        const auto file = TempFile("labels.png");
        EXPECT_TRUE(session->Capture(file));
        const desktop_test::Png png = desktop_test::ReadPng(file);
        int ink = 0, halo = 0;
        // The square reaches a quarter of the diameter each way, and its corners lie about 0.35
        // diameters out, still inside the marble's 0.5, so no background is counted. A diameter of
        // 40 gives r = 10 and 21 * 21 = 441 pixels.
        const int r = static_cast<int>(diameter * 0.25f);
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                const glm::vec3 c = png.At(centre + glm::vec2(dx, dy));
                if (glm::length(c - glm::vec3(1.0f)) < 0.15f) ++ink;
                if (glm::length(c - glm::vec3(0.05f, 0.05f, 0.1f)) < 0.12f) ++halo;
            }
        return {ink, halo};
    }

    glm::vec2 centre{0.0f};
    float diameter = 0.0f;
};

TEST_F(LabelPaintTest, ANumberIsDrawnLightOnTheMarbleWithADarkHalo) {
    // A smaller marble would leave too few pixels for the margins below to mean anything.
    ASSERT_GT(diameter, 40.0f);
    const auto [bareInk, bareHalo] = InkAndHalo({});
    const auto [ink, halo] = InkAndHalo({Number("7")});
    EXPECT_GT(ink, bareInk + 20) << "the digit's strokes";
    EXPECT_GT(halo, bareHalo + 20) << "its halo";
    const auto [fadedInk, fadedHalo] = InkAndHalo({[&] {
        auto label = Number("7");
        label.alpha = 0.0f;
        return label;
    }()});
    EXPECT_LE(fadedInk, bareInk + 2) << "a fully faded label draws nothing";
}

TEST_F(LabelPaintTest, ASymbolFillsTheMarbleAndTheUiCoversLabels) {
    engine::ScreenLabel symbol;
    symbol.center = centre;
    symbol.diameter = diameter;
    symbol.symbol = mt::SymbolArt::Symbol(1);
    const auto [bareInk, bareHalo] = InkAndHalo({});
    EXPECT_GT(InkAndHalo({symbol}).first, bareInk + 100) << "the white face of the square";

    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* panel = engine::GameObject::Create("Panel", &canvas->GetTransform());
    auto* rect = panel->AddComponent<engine::RectTransform>();
    // Anchors from corner to corner with no extra size stretch the panel over the whole canvas,
    // and so over the marble.
    rect->SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
    rect->SetSizeDelta(glm::vec2(0.0f));
    panel->AddComponent<engine::Image>()->SetColor({0.2f, 0.6f, 0.3f, 1.0f});
    // Exactly 0 with no bare count taken off, since the panel hides the marble too and its green
    // is far from white.
    EXPECT_EQ(InkAndHalo({symbol, Number("7")}).first, 0) << "a panel over the scene hides its labels";
}

} // namespace
