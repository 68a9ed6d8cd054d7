// Pointer routing through the UI from real SDL mouse events: the topmost UI element first, the model behind it.
#include "DesktopFixture.h"

#include "engine/input/InputSurface.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using engine::GameObject;

struct HitCase {
    const char* name;
    bool active;
    bool interactable;
    bool panelOpen;  // the panel above the button, with its open/close animator
    glm::vec2 click; // window points, origin top left
    int buttonClicks;
    int modelClicks;
};

void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

// A 200 x 100 reference-pixel button in the middle of the screen, with a label on it, inside
// a panel; the model's input surface behind everything.
class UiScene : public desktop_test::DesktopFixture {
protected:
    UiScene() {
        auto* surface = GameObject::Create("Model")->AddComponent<engine::InputSurface>();
        surface->onPointerClick = [this](const engine::PointerEventData&) { ++modelClicks; };
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        panel = GameObject::Create("Panel", &canvas->GetTransform());
        Stretch(*panel);
        animator = panel->AddComponent<engine::Animator>();
        animator->SetBool("isOpen", true);
        buttonObject = GameObject::Create("BtnPlay", &panel->GetTransform());
        buttonObject->AddComponent<engine::RectTransform>()->SetSizeDelta({200.0f, 100.0f});
        buttonObject->AddComponent<engine::Image>();
        button = buttonObject->AddComponent<engine::Button>();
        button->AddListener([this] { ++buttonClicks; });
        GameObject* label = GameObject::Create("Label", &buttonObject->GetTransform());
        Stretch(*label);
        label->AddComponent<engine::Text>()->SetText("Play");
    }

    static void Stretch(GameObject& object) {
        auto* rect = object.AddComponent<engine::RectTransform>();
        rect->SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
        rect->SetSizeDelta(glm::vec2(0.0f));
    }

    void Click(glm::vec2 at) {
        PushMouse(SDL_MOUSEMOTION, at);
        PushMouse(SDL_MOUSEBUTTONDOWN, at);
        Frames(1);
        PushMouse(SDL_MOUSEBUTTONUP, at);
        Frames(1);
    }

    GameObject* panel = nullptr;
    engine::Animator* animator = nullptr;
    GameObject* buttonObject = nullptr;
    engine::Button* button = nullptr;
    int buttonClicks = 0;
    int modelClicks = 0;
};

class UiHitTest : public UiScene, public ::testing::WithParamInterface<HitCase> {};
using UiPressTest = UiScene;

TEST_P(UiHitTest, TheTopmostTakerGetsTheClick) {
    const HitCase& c = GetParam();
    buttonObject->SetActive(c.active);
    button->interactable = c.interactable;
    animator->SetBool("isOpen", c.panelOpen);
    Frames(30); // long enough for the panel to finish opening or closing
    Click(c.click);
    EXPECT_EQ(buttonClicks, c.buttonClicks);
    EXPECT_EQ(modelClicks, c.modelClicks);
}

// The window is 360 x 640, so the canvas draws at half scale: the button covers 130..230 x 295..345.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiHitTest,
    ::testing::Values(HitCase{"ButtonOverTheModel", true, true, true, {180.0f, 320.0f}, 1, 0},
                      HitCase{"OnTheButtonsEdge", true, true, true, {131.0f, 296.0f}, 1, 0},
                      HitCase{"BesideTheButton", true, true, true, {120.0f, 320.0f}, 0, 1},
                      HitCase{"InactiveButton", false, true, true, {180.0f, 320.0f}, 0, 1},
                      HitCase{"NotInteractableButtonSwallowsIt", true, false, true, {180.0f, 320.0f}, 0, 0},
                      HitCase{"ClosedPanelLetsItThrough", true, true, false, {180.0f, 320.0f}, 0, 1}),
    [](const ::testing::TestParamInfo<HitCase>& param) { return std::string(param.param.name); });

// A script presses buttons by their object's name, with the same rules as a click.
TEST_F(UiPressTest, PressByNameClicksOnlyAPressableButton) {
    EXPECT_TRUE(engine::Button::Press("BtnPlay"));
    EXPECT_FALSE(engine::Button::Press("NoSuchButton"));
    EXPECT_FALSE(engine::Button::Press("Label")) << "an object without a button";
    button->interactable = false;
    EXPECT_FALSE(engine::Button::Press("BtnPlay"));
    button->interactable = true;
    buttonObject->SetActive(false);
    EXPECT_FALSE(engine::Button::Press("BtnPlay"));
    EXPECT_EQ(buttonClicks, 1);
}

} // namespace
