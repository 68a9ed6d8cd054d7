// Routes each touch's press, release, click and drag to the topmost receiver under it.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/ScopedConnection.h"
#include "engine/input/IPointerHandler.h"
#include "engine/input/Touch.h"
#include "engine/scene/Component.h"
#include "engine/scene/FrameSystem.h"

#include <glm/vec2.hpp>

#include <functional>
#include <map>
#include <vector>

namespace engine {

class InputSystem;
class World;

// Every frame (BeforeUpdate, right after the InputSystem, which it creates first so it is stepped
// first) each touch is a pointer: the mouse is touch 0, fingers are their own pointers, so a
// two-finger pinch sends two presses. On the frame a touch begins, the hit-test chain names its
// receiver; every later event of that press goes to the same receiver, re-resolved through its
// handle each time and delivered only while it is active and enabled.
//
// The hit-test chain: raycasters in ascending order (ties in the order they were added), each
// asked for the component at a screen position. The first one that names an active, enabled
// component is the topmost hit and ends the search, so the UI, registered in front, hides what
// is behind it, and a full-screen surface at the back gets whatever the UI lets through. A hit
// that is not an IPointerHandler still blocks (a panel that swallows presses); an inactive one
// lets them through.
//
// A press becomes a drag once the pointer is the drag threshold (10 px) away from where it
// went down, so a slightly shaky tap stays a click. A
// pointer that vanishes without ending (the mouse touch when fingers arrive, a canceled finger)
// is released without a click.
class EventSystem : public FrameSystem {
public:
    using HitTest = std::function<Component*(glm::vec2 screenPos)>;
    static constexpr float kDefaultDragThreshold = 10.0f;
    static constexpr int kFrontOrder = 0;   // the UI toolkit
    static constexpr int kBackOrder = 1000; // full-screen catch-all surfaces

    struct Hit {
        Component* receiver = nullptr;
        bool ui = false;
    };

    explicit EventSystem(World& world);
    void Step(FramePhase phase) override;

    // Joins the hit-test chain (lower orders are asked first) until the connection goes. ui marks
    // hits that count for IsPointerOverUI.
    ScopedConnection AddRaycaster(HitTest hitTest, int order, bool ui = false);

    // The topmost hit at a screen position (pixels from the bottom left).
    Hit Raycast(glm::vec2 screenPos) const;
    // Whether the pointer (the first finger, else the mouse) is over something a UI raycaster hits.
    static bool IsPointerOverUI();

    float DragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }

private:
    struct Raycaster {
        int id;
        int order;
        bool ui;
        HitTest hitTest;
    };
    struct Press {
        Handle<Component> receiver;
        int pointerId;
        glm::vec2 pressPosition;
        glm::vec2 position;
        bool dragging = false;
    };
    using Event = void (IPointerHandler::*)(const PointerEventData&);

    void Process(const Touch& touch);
    void ReleaseVanished(const std::vector<int>& present);
    void Begin(const Touch& touch);
    void Move(Press& press, const Touch& touch);
    void End(const Press& press, glm::vec2 delta, bool mayClick);
    void Send(const Press& press, Event event, const char* name, glm::vec2 delta) const;

    InputSystem& input_;
    std::vector<Raycaster> raycasters_;
    std::map<int, Press> presses_; // by pointer id
    int nextRaycasterId_ = 1;
    float dragThreshold_ = kDefaultDragThreshold;
    ConnectionSource connections_;
};

} // namespace engine
