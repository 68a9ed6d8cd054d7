// What a scene object implements to receive pointer events, and the data each event carries.
#pragma once

#include <glm/vec2.hpp>

namespace engine {

// Positions are screen pixels from the bottom left. delta is the movement since the previous
// frame; pressPosition where the pointer went down. pointerId is the touch's finger id (the
// mouse is finger 0).
struct PointerEventData {
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
    glm::vec2 pressPosition{0.0f};
    int pointerId = 0;
    bool dragging = false;
};

// Implemented by a Component (dynamic_cast finds it); only called while that component is active
// and enabled. For one press: OnPointerDown; once the pointer has moved the drag threshold away
// from where it went down, OnBeginDrag and then OnDrag on every frame it moves; on release
// OnPointerUp, then OnPointerClick if the press never became a drag and is released over the
// same receiver, or OnEndDrag if it did. All events of a press go to the receiver it went down on.
class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
};

} // namespace engine
