// Finding the top popup through the UI's canvases, and its buttons by place and by name.
#include "view/PopupStack.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace mt {

namespace {

// The names the popups give their closing buttons, most specific first.
constexpr std::array<std::string_view, 12> kDismissNames{
    "BtnCloseAd",  "BtnReviewNotNow", "BtnCloseHelp", "btnClose",   "BtnClose",    "BtnCloseTip",
    "BtnCloseTuT", "BtnColorClose",   "_btnLater",    "BtnNoThank", "btnContinue", "BtnGotIt"};

bool Pressable(const engine::Button& button) { return button.interactable && button.IsActiveAndEnabled(); }

} // namespace

engine::GameObject* PopupStack::Top() {
    const std::vector<const engine::Canvas*> canvases = engine::UISystem::Current().SortedCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        const engine::Canvas& canvas = **it;
        if (canvas.renderMode != engine::Canvas::RenderMode::Overlay || canvas.sortingOrder <= kAboveScreens) break;
        engine::GameObject& object = const_cast<engine::Canvas&>(canvas).GetGameObject();
        // Ad views in place (a banner) carry no button and lie over the screen, not over play.
        if (object.CompareTag(kNotAPopup) || object.GetComponentInChildren<engine::Button>() == nullptr) continue;
        return &object;
    }
    return nullptr;
}

bool PopupStack::ScreenRect(const engine::Button& button, glm::vec2& centre, glm::vec2& size) {
    const std::optional<engine::UIRect> rect = engine::UISystem::Current().ScreenRectOf(button.GetGameObject());
    if (!rect) return false;
    centre = rect->min + rect->size * 0.5f;
    size = rect->size;
    return true;
}

std::vector<engine::Button*> PopupStack::Buttons(const engine::GameObject& popup) {
    std::vector<engine::Button*> all;
    popup.GetComponentsInChildren<engine::Button>(all);
    struct Placed {
        engine::Button* button;
        glm::vec2 centre;
    };
    std::vector<Placed> placed;
    for (engine::Button* button : all) {
        glm::vec2 centre, size;
        if (Pressable(*button) && ScreenRect(*button, centre, size)) placed.push_back({button, centre});
    }
    // Rows within a few pixels of each other read as one row.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        if (std::abs(a.centre.y - b.centre.y) > 8.0f) return a.centre.y > b.centre.y;
        return a.centre.x < b.centre.x;
    });
    std::vector<engine::Button*> out;
    for (const Placed& p : placed)
        out.push_back(p.button);
    return out;
}

bool PopupStack::Dismiss(const engine::GameObject& popup) {
    const std::vector<engine::Button*> buttons = Buttons(popup);
    for (std::string_view name : kDismissNames)
        for (engine::Button* button : buttons)
            if (button->GetGameObject().Name() == name) return button->Click();
    return false;
}

} // namespace mt
