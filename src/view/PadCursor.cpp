// Moving the pointer with the right stick and drawing its mark.
#include "view/PadCursor.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <glm/glm.hpp>

namespace mt {

// Turns the right stick into pointer movement. Update keeps its own position, sends it to the
// input system as a pointer move and lets PlaceMark show the mark there. If the pointer is later
// found more than half a pixel away, the cursor hides until the stick moves again, then starts
// from wherever the pointer is.
void PadCursor::Update() {
    using engine::Input;
    engine::InputSystem& input = Input::System();
    if (shown_ && glm::distance(input.PointerPosition(), position_) > 0.5f) shown_ = false; // the mouse took over
    const glm::vec2 stick(Input::GetPadAxis(engine::PadAxis::RightX), Input::GetPadAxis(engine::PadAxis::RightY));
    if (stick != glm::vec2(0.0f)) {
        const glm::vec2 screen(static_cast<float>(input.ScreenWidth()), static_cast<float>(input.ScreenHeight()));
        // A pointer never moved sits in the corner: the cursor starts in the middle instead.
        if (!shown_) position_ = input.PointerPosition() == glm::vec2(0.0f) ? screen * 0.5f : input.PointerPosition();
        shown_ = true;
        const float dt = engine::World::Current().GetClock().UnscaledDeltaTime();
        position_ = glm::clamp(position_ + stick * kPixelsPerSecond * dt, glm::vec2(0.0f), screen - glm::vec2(1.0f));
        // The position counts y from the bottom while PointerMove takes it from the top: on a
        // screen 1080 high, 100 goes in as 980.
        input.PointerMove({position_.x, screen.y - position_.y});
    }
    PlaceMark();
}

void PadCursor::PlaceMark() {
    engine::Image* image = mark.Get();
    if (image == nullptr) return;
    image->GetGameObject().SetActive(shown_);
    if (!shown_) return;
    const engine::Transform* parent = image->GetGameObject().GetTransform().Parent();
    const engine::Canvas* canvas = parent != nullptr ? parent->GetGameObject().GetComponent<engine::Canvas>() : nullptr;
    const float scale = canvas != nullptr ? canvas->ScaleFactor(engine::UISystem::Current().ScreenSize()) : 1.0f;
    // Screen pixels become canvas units: at a scale of 2, pixel 300 is unit 150.
    if (auto* rect = image->GetGameObject().GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition(position_ / scale);
}

} // namespace mt
