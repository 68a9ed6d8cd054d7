// Every window shape from 540x960 to 1920x1080: the HUD's top row does not overlap, and every popup's buttons lie on
// screen and take a tap at their drawn place.
#include "game/scenes/SceneFixture.h"

#include "core/GamePlayController.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "platform/Network.h"
#include "scenes/GameScene.h"
#include "screens/PanelNoInternet.h"
#include "screens/PanelRating.h"
#include "screens/PopupRVGold.h"
#include "view/PopupUIGamePlay.h"

#include <fmt/format.h>

#include <functional>

namespace {

using mt::TypeModel;

struct Shape {
    const char* name;
    glm::ivec2 size;
};

// Runs each test once per window shape on a freshly opened scene. Rectangles and raycasts come
// from the same UISystem, so a button's drawn place and the place where it takes a press are
// compared in one coordinate space.
class ScreenShapesTest : public mttest::SceneFixture, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        // The base SetUp has to run first, because the world whose input system is resized next
        // comes from it. The two frames afterwards let the new size take effect before a test
        // opens a scene.
        SceneFixture::SetUp();
        world->GetSystem<engine::InputSystem>().SetScreenSize(GetParam().size.x, GetParam().size.y);
        Frames(2);
    }
    glm::vec2 Screen() const {
        return {static_cast<float>(engine::Input::ScreenWidth()), static_cast<float>(engine::Input::ScreenHeight())};
    }
    // The result is empty when the UI system has no rectangle for the object, so callers assert
    // that it has a value before reading it.
    static std::optional<engine::UIRect> RectOf(const engine::GameObject& object) {
        return engine::UISystem::Current().ScreenRectOf(object);
    }

    // Every shown button under the popup is whole on screen, and a press at its centre reaches it.
    void ExpectPressable(const engine::GameObject& popup, const char* name) {
        SCOPED_TRACE(name);
        std::vector<engine::Button*> buttons;
        popup.GetComponentsInChildren<engine::Button>(buttons);
        // Without this check a popup with no buttons found would pass, as the loop would have
        // nothing to test. A failed ASSERT here leaves this helper only; the calling test goes on
        // to the next popup.
        ASSERT_FALSE(buttons.empty());
        for (const engine::Button* button : buttons) {
            SCOPED_TRACE(button->GetGameObject().Name());
            const auto rect = RectOf(button->GetGameObject());
            ASSERT_TRUE(rect.has_value());
            // Half a pixel of slack on each side absorbs rounding in the layout: a left edge at
            // -0.3 passes and one at -0.6 fails.
            EXPECT_GE(rect->min.x, -0.5f);
            EXPECT_GE(rect->min.y, -0.5f);
            EXPECT_LE(rect->Max().x, Screen().x + 0.5f);
            EXPECT_LE(rect->Max().y, Screen().y + 0.5f);
            const engine::Component* hit = engine::UISystem::Current().Raycast(rect->Center());
            // The objects are compared rather than the components, so a hit on another component
            // of the button's own object counts. Anything lying on top of the button makes this
            // fail, and the message names it.
            EXPECT_TRUE(hit != nullptr && &hit->GetGameObject() == &button->GetGameObject())
                << "a press at its centre goes to " << (hit ? hit->GetGameObject().Name() : "nothing");
        }
    }
};

TEST_P(ScreenShapesTest, TopRowControlsDoNotOverlap) {
    Open(TypeModel::Heart);
    Seconds(0.7);
    mt::PopupUIGamePlay& hud = *Scene().hud.Get();
    std::vector<const engine::GameObject*> row = {&hud.BtnBack->GetGameObject(), &hud.txtMoneyUser->GetGameObject(),
                                                  &hud.BtnColorBg->GetGameObject(), &hud.BtnTips->GetGameObject()};
    // The gear is looked up by name and joins the row only if the scene has one; otherwise the
    // four HUD controls are checked alone.
    if (engine::GameObject* gear = world->Find("btnSetting")) row.push_back(gear);
    for (std::size_t i = 0; i < row.size(); ++i)
        for (std::size_t j = i + 1; j < row.size(); ++j) {
            const auto a = RectOf(*row[i]), b = RectOf(*row[j]);
            ASSERT_TRUE(a && b);
            // Two rectangles are apart if one ends before the other begins on either axis. Edges
            // that just touch count as apart, because the comparisons are <=.
            const bool apart =
                a->Max().x <= b->min.x || b->Max().x <= a->min.x || a->Max().y <= b->min.y || b->Max().y <= a->min.y;
            EXPECT_TRUE(apart) << row[i]->Name() << " overlaps " << row[j]->Name();
        }
}

TEST_P(ScreenShapesTest, EveryPopupsButtonsArePressableWhereTheyAreDrawn) {
    Open(TypeModel::Heart);
    Seconds(0.7);
    mt::PopupUIGamePlay& hud = *Scene().hud.Get();
    // Each entry knows how to open its popup and return the root object to search for buttons, and
    // how to undo that. The popups run one after another in the same scene, so each close has to
    // leave it usable for the next open.
    struct Popup {
        const char* name;
        std::function<engine::GameObject*()> open;
        std::function<void(engine::GameObject&)> close;
    };
    const Popup popups[] = {
        {"colour panel",
         [&] {
             Press("BtnColorBg");
             return hud.picker ? &hud.picker->GetGameObject() : nullptr;
         },
         [&](engine::GameObject&) { Press("BtnColorClose"); }},
        {"tips",
         [&] {
             Press("BtnTips");
             return hud.popupTuT.Get();
         },
         [&](engine::GameObject&) { Press("BtnCloseTuT"); }},
        {"rating",
         [&] {
             Scene().rating->CheckShow();
             return &Scene().rating->GetGameObject();
         },
         [&](engine::GameObject& p) { p.SetActive(false); }},
        {"reward",
         [&] {
             Scene().reward->GetGameObject().SetActive(true);
             return &Scene().reward->GetGameObject();
         },
         [&](engine::GameObject& p) { p.SetActive(false); }},
        {"no connection",
         [&] {
             // Reachability is set before OnShow so that the panel opens under the condition it
             // reports. The setting is static and outlasts the popup, which is why the matching
             // close puts the network back.
             platform::Network::SetInternetReachability(platform::NetworkReachability::NotReachable);
             Scene().noInternet->OnShow();
             return Scene().noInternet->_content.Get();
         },
         [&](engine::GameObject&) {
             platform::Network::SetInternetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
             Scene().noInternet->OnHide();
         }},
    };
    for (const Popup& popup : popups) {
        engine::GameObject* root = popup.open();
        ASSERT_NE(root, nullptr) << popup.name;
        Seconds(0.8); // opening tweens
        ExpectPressable(*root, popup.name);
        popup.close(*root);
        // The wait lets a closing popup get out of the way, since one still on screen could take
        // the presses aimed at the next.
        Seconds(0.5);
    }
}

const Shape kShapes[] = {{"w540x960", {540, 960}},
                         {"w720x1280", {720, 1280}},
                         {"w720x1600", {720, 1600}},
                         {"w1280x720", {1280, 720}},
                         {"w1920x1080", {1920, 1080}}};
INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapesTest, ::testing::ValuesIn(kShapes),
                         [](const auto& shapeInfo) { return std::string(shapeInfo.param.name); });

} // namespace
