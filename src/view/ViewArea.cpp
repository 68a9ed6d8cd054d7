// Measuring the free area of the colouring screen from the HUD's drawn controls.
#include "view/ViewArea.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"

#include <glm/common.hpp>

#include <algorithm>
#include <optional>

namespace mt {

namespace {

std::optional<engine::UIRect> Drawn(const engine::Handle<engine::GameObject>& handle) {
    const engine::GameObject* object = handle.Get();
    if (object == nullptr || !object->ActiveInHierarchy()) return std::nullopt;
    return engine::UISystem::Current().ScreenRectOf(*object);
}

} // namespace

engine::UIRect ViewArea::Free(glm::vec2 screen, bool finished) const {
    const engine::Canvas* canvas = GetComponent<engine::Canvas>();
    const float margin = kMargin * (canvas ? canvas->ScaleFactor(screen) : 1.0f);
    float top = screen.y, bottom = 0.0f, side = 0.0f;
    for (const auto& h : above)
        if (auto r = Drawn(h)) top = std::min(top, r->min.y);
    // A control counts below only while it lies in the lower half (the window's shape may move
    // it to a side), and beside only where it reaches into the band left between top and bottom.
    for (const auto& h : finished ? belowWin : below)
        if (auto r = Drawn(h); r && r->Max().y < screen.y * 0.5f) bottom = std::max(bottom, r->Max().y);
    top -= margin;
    bottom += margin;
    for (const auto& h : beside)
        if (auto r = Drawn(h); r && r->min.y < top && r->Max().y > bottom)
            side = std::max(side, std::min(r->Max().x, screen.x - r->min.x));
    side += margin;
    if (top - bottom < screen.y * 0.2f || screen.x - 2.0f * side < screen.x * 0.2f) {
        // Controls that leave no room (a window squeezed flat): use the middle of the screen.
        return {screen * 0.2f, screen * 0.6f};
    }
    return {{side, bottom}, {screen.x - 2.0f * side, top - bottom}};
}

} // namespace mt
