// Grid layout, drag and wheel scrolling of the selection screen's tiles.
#include "widgets/ScrollGrid.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

namespace mt {

namespace {
// Each late update turns wheel and touch input into an offset and a velocity, lets the velocity
// carry on once no finger is tracked, then lays out the tiles and limits the offset to the height
// they need. Input runs before the layout so that the new offset is clamped and applied in the
// same frame. Finger movement and the viewport are divided by the canvas scale, which keeps
// offsets, speeds and tile sizes in reference pixels.
constexpr float kGlideDecay = 5.0f;     // per second
constexpr float kStopSpeed = 20.0f;     // reference pixels per second
constexpr float kVelocityBlend = 0.35f; // how much of each frame's speed a flick keeps

// The walk starts at the object itself, so a hit on the ancestor's own object counts too.
bool Below(const engine::GameObject& object, const engine::GameObject& ancestor) {
    for (const engine::Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent())
        if (&t->GetGameObject() == &ancestor) return true;
    return false;
}
} // namespace

// The nearest canvas up the parent chain decides; without one the factor is 1 and screen pixels
// are used as they are.
float ScrollGrid::CanvasScale() const {
    const engine::UISystem& ui = engine::UISystem::Current();
    for (const engine::Transform* t = &GetTransform(); t != nullptr; t = t->Parent())
        if (const auto* canvas = t->GetGameObject().GetComponent<engine::Canvas>())
            return canvas->ScaleFactor(ui.ScreenSize());
    return 1.0f;
}

void ScrollGrid::LateUpdate() {
    const auto rect = engine::UISystem::Current().ScreenRectOf(GetGameObject());
    if (!rect) return;
    const float scale = CanvasScale();
    TrackPointer(scale);
    const float dt = static_cast<float>(engine::World::Current().GetClock().DeltaTime());
    if (!tracking_ && velocity_ != 0.0f) {
        offset_ += velocity_ * dt;
        // Exponential decay makes the glide last about as long at any frame rate: from 600 pixels
        // per second it falls below the stop speed after roughly 0.7 seconds.
        velocity_ *= std::exp(-kGlideDecay * dt);
        if (std::abs(velocity_) < kStopSpeed) velocity_ = 0.0f;
    }
    Arrange(rect->size / scale);
}

bool ScrollGrid::PressedOnGrid(glm::vec2 screenPos) const {
    const auto rect = engine::UISystem::Current().ScreenRectOf(GetGameObject());
    if (!rect || !rect->Contains(screenPos)) return false;
    // Whatever is on top there (a popup over the grid) keeps the press for itself.
    const engine::Component* hit = engine::UISystem::Current().Raycast(screenPos);
    return hit != nullptr && Below(hit->GetGameObject(), GetGameObject());
}

void ScrollGrid::TrackPointer(float scale) {
    const float notches = engine::Input::MouseScroll();
    if (notches != 0.0f && PressedOnGrid(engine::Input::MousePosition())) {
        // A larger offset moves the content up, so a positive notch scrolls back towards the top.
        // Arrange does the limiting later in the frame.
        offset_ -= notches * kWheelStep;
        velocity_ = 0.0f;
    }
    // A second finger ends the drag but leaves the velocity. The finger that remains cannot resume
    // it, since tracking starts only on a Began phase.
    if (engine::Input::TouchCount() != 1) {
        tracking_ = dragging_ = false;
        return;
    }
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began) {
        tracking_ = PressedOnGrid(touch.position);
        dragging_ = false;
        pressAt_ = touch.position;
        velocity_ = 0.0f;
        return;
    }
    if (!tracking_) return;
    // The distance is measured in screen pixels from the press point. Once passed, the drag lasts
    // until tracking ends, even if the finger comes back.
    if (!dragging_ && glm::length(touch.position - pressAt_) >= kDragThreshold) dragging_ = true;
    if (dragging_) {
        const float step = touch.deltaPosition.y / scale;
        offset_ += step;
        const float dt = static_cast<float>(engine::World::Current().GetClock().UnscaledDeltaTime());
        // Blending smooths out uneven frames: from rest, a finger moving steadily at 1000 gives
        // 350, then 577.5. The check on dt avoids dividing by zero.
        if (dt > 0.0f) velocity_ = glm::mix(velocity_, step / dt, kVelocityBlend);
    }
    if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) {
        tracking_ = false;
        if (!dragging_) velocity_ = 0.0f;
        dragging_ = false;
    }
}

void ScrollGrid::Arrange(glm::vec2 viewport) {
    engine::GameObject* parent = content.Get();
    if (parent == nullptr) return;
    // Three columns need room for three cells, two gaps and both paddings; with cells 200 wide and
    // gaps and padding of 20 that is 680. Anything narrower gets two.
    columns_ = viewport.x >= 3.0f * cellSize.x + 2.0f * spacing.x + 2.0f * padding ? 3 : 2;
    const float rowWidth = static_cast<float>(columns_) * cellSize.x + static_cast<float>(columns_ - 1) * spacing.x;
    float top = padding; // of the row being filled
    int column = 0;
    bool placed = false;
    for (engine::Transform* child : parent->GetTransform().Children()) {
        engine::GameObject& tile = child->GetGameObject();
        auto* rect = tile.GetComponent<engine::RectTransform>();
        if (!tile.ActiveSelf() || rect == nullptr) continue;
        rect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        rect->SetPivot({0.5f, 0.5f});
        placed = true;
        if (&tile == heading.Get()) {
            // A partly filled row has not been added to top yet, so it is closed first or the
            // heading would overlap it.
            if (column > 0) top += cellSize.y + spacing.y;
            column = 0;
            rect->SetSizeDelta({rowWidth, headingHeight});
            rect->SetAnchoredPosition({0.0f, -top - headingHeight * 0.5f});
            top += headingHeight + spacing.y;
            continue;
        }
        rect->SetSizeDelta(cellSize);
        rect->SetAnchoredPosition(
            {-rowWidth * 0.5f + cellSize.x * 0.5f + static_cast<float>(column) * (cellSize.x + spacing.x),
             -top - cellSize.y * 0.5f});
        if (++column == columns_) {
            column = 0;
            top += cellSize.y + spacing.y;
        }
    }
    // After a full row top already includes a trailing gap, which is taken off; an unfinished row
    // still needs its cell height. With padding 20, cells 100 high and a gap of 10, a single row
    // gives 140 either way.
    const float height = !placed ? 2.0f * padding : (column > 0 ? top + cellSize.y : top - spacing.y) + padding;
    maxOffset_ = std::max(height - viewport.y, 0.0f);
    offset_ = std::clamp(offset_, 0.0f, maxOffset_);
    // The clamp returns the limit itself, so exact comparison works. Content that fits has a limit
    // of 0 and never glides.
    if (offset_ == 0.0f || offset_ == maxOffset_) velocity_ = 0.0f;
    if (auto* rect = parent->GetComponent<engine::RectTransform>()) {
        rect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        rect->SetPivot({0.5f, 1.0f});
        rect->SetSizeDelta({0.0f, height});
        rect->SetAnchoredPosition({0.0f, offset_});
    }
}

} // namespace mt
