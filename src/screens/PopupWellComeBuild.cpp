// Building the welcome look out of generated artwork.
#include "screens/PopupWellCome.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/GameUi.h"
#include "screens/PopupArt.h"

#include <array>

namespace mt {

using engine::UiKit;
using engine::UiPlace;

namespace {

// Assembles the welcome screen in two separate steps. Build makes the layer, a gradient backdrop,
// the beads from the table below and two lines of text, and returns the layer's object. LoadingBar
// adds the bar and its caption to a screen passed in and returns the fill image. Neither adds a
// PopupWellCome component or sets its _imgFillLoading, so that connection is left to the caller.
// Beads and titles are placed from the centre, the bar from the bottom edge.
struct Bead {
    glm::vec2 position; // from the screen's centre
    float size;
    glm::vec4 color;
};

// A loose ring of beads around the title, in the palette's soft colours.
const std::array<Bead, 9> kBeads = {{{{-250.0f, 420.0f}, 64.0f, {1.0f, 0.62f, 0.66f, 1.0f}},
                                     {{-150.0f, 500.0f}, 40.0f, {1.0f, 0.80f, 0.35f, 1.0f}},
                                     {{210.0f, 470.0f}, 72.0f, {0.45f, 0.72f, 1.0f, 1.0f}},
                                     {{290.0f, 330.0f}, 36.0f, {0.55f, 0.86f, 0.62f, 1.0f}},
                                     {{-280.0f, -80.0f}, 44.0f, {0.68f, 0.58f, 0.98f, 1.0f}},
                                     {{260.0f, -40.0f}, 56.0f, {1.0f, 0.70f, 0.45f, 1.0f}},
                                     {{-200.0f, -230.0f}, 30.0f, {0.45f, 0.80f, 0.85f, 1.0f}},
                                     {{170.0f, -260.0f}, 34.0f, {1.0f, 0.55f, 0.75f, 1.0f}},
                                     {{20.0f, 560.0f}, 28.0f, {0.60f, 0.85f, 0.45f, 1.0f}}}};

constexpr float kBarWidth = 460.0f;
constexpr float kBarHeight = 34.0f;
// Shared by the bar and its caption, so changing it moves both.
constexpr float kBarFromBottom = 230.0f;

} // namespace

engine::GameObject* PopupWellCome::Build(engine::Transform* parent, const std::string& name, int sortingOrder,
                                         bool active) {
    engine::GameObject* screen = UiKit::Layer(parent, name, sortingOrder, active);
    engine::Image* sky = UiKit::Fill(*screen, "Sky", UiArt::Gradient(GameUi::kSkyTop, GameUi::kSkyBottom));
    sky->SetRaycastTarget(true); // the screen covers whatever lies behind it
    // Later children lie over earlier ones, so the beads go in after the sky and before the
    // titles. The index keeps the names distinct, Bead0 to Bead8.
    for (std::size_t i = 0; i < kBeads.size(); ++i)
        UiKit::Icon(*screen, "Bead" + std::to_string(i), UiPlace::At(kBeads[i].position, glm::vec2(kBeads[i].size)),
                    PopupArt::Disc(), kBeads[i].color);
    GameUi::Label(*screen, "Title", UiPlace::At({0.0f, 230.0f}, {680.0f, 110.0f}), "Marbletint", 96, GameUi::kInk,
                  true);
    GameUi::Label(*screen, "Subtitle", UiPlace::At({0.0f, 140.0f}, {640.0f, 50.0f}),
                  "Colour by number, one marble at a time", 30, GameUi::kSoftInk);
    return screen;
}

engine::Image* PopupWellCome::LoadingBar(engine::GameObject& screen) {
    const UiPlace place{{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, kBarFromBottom}, {kBarWidth, kBarHeight}};
    engine::Image* fill = GameUi::Bar(screen, "_imgFillLoading", place, GameUi::kMint);
    // Uses the bar's anchors with 52 more height: 230 + 52 = 282 from the bottom edge.
    GameUi::Label(screen, "LoadingCaption",
                  {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, kBarFromBottom + 52.0f}, {400.0f, 40.0f}}, "Loading\u2026", 28,
                  GameUi::kSoftInk);
    return fill;
}

} // namespace mt
