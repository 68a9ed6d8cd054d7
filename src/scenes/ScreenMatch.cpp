// Setting every canvas's width-or-height match from the window's shape when it changes.
#include "scenes/ScreenMatch.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"

#include <vector>

namespace mt {

// Compares the two aspect ratios by cross-multiplying, so a height of zero causes no division. A
// 1920x1080 window against a 1080x1920 reference is wider and gives 1, match the height; an equal
// shape gives 0.
float ScreenMatch::MatchFor(glm::vec2 screen, glm::vec2 reference) {
    return screen.x * reference.y > reference.x * screen.y ? 1.0f : 0.0f;
}

void ScreenMatch::LateUpdate() {
    const glm::vec2 screen(static_cast<float>(engine::Input::ScreenWidth()),
                           static_cast<float>(engine::Input::ScreenHeight()));
    // The canvases are searched only when the window's size has changed, not each frame.
    if (screen == applied_) return;
    applied_ = screen;
    std::vector<engine::Canvas*> canvases;
    for (engine::GameObject* root : engine::World::Current().Roots())
        if (!root->IsTemplate()) root->GetComponentsInChildren<engine::Canvas>(canvases, true);
    for (engine::Canvas* canvas : canvases)
        canvas->matchWidthOrHeight = MatchFor(screen, canvas->referenceResolution);
}

} // namespace mt
