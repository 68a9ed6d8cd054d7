// Space and the controller's A as a finger held at the pointer: a tap colours, a hold chains, as on a phone.
#pragma once

#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

namespace mt {

// The finger goes down where the pointer is (the mouse, or the controller's cursor, which moves
// the pointer) on the next frame, follows the pointer while held, and lifts on release, so the
// screens see exactly what a finger would do there. A pressed in a popup is the popup focus's
// (PopupFocus), not a finger.
class PointerPress : public engine::Component {
public:
    static constexpr int kFingerId = 1 << 20; // clear of the ids platforms and scripts give fingers

    bool Down() const { return down_; }

    void Update() override;
    void OnDisable() override;

private:
    glm::vec2 WindowPointer() const;

    bool down_ = false;
    bool padFinger_ = false;
    glm::vec2 last_{0.0f};
};

} // namespace mt
