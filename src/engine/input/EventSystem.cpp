// Pointer event routing: hit-test chain, per-press receivers, drag threshold and clicks.
#include "engine/input/EventSystem.h"

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace engine {

EventSystem::EventSystem(World& world) : input_(world.GetSystem<InputSystem>()) {}

void EventSystem::Step(FramePhase phase) {
    if (phase != FramePhase::BeforeUpdate) return;
    std::vector<int> present;
    for (int i = 0; i < input_.TouchCount(); ++i) {
        const Touch touch = input_.GetTouch(i);
        // Noted for every touch, whatever its phase, so that ReleaseVanished ends only presses
        // whose touch is absent this frame.
        present.push_back(touch.fingerId);
        Process(touch);
    }
    ReleaseVanished(present);
}

ScopedConnection EventSystem::AddRaycaster(HitTest hitTest, int order, bool ui) {
    if (!hitTest) {
        Log::Warn("event system: ignoring an empty hit test");
        return {};
    }
    // Searching for the first larger order puts a newcomer behind its equals: with orders 0, 0,
    // 1000, a new 0 lands at index 2.
    const auto at = std::upper_bound(raycasters_.begin(), raycasters_.end(), order,
                                     [](int o, const Raycaster& r) { return o < r.order; });
    const int id = nextRaycasterId_++;
    raycasters_.insert(at, Raycaster{id, order, ui, std::move(hitTest)});
    // Removal goes by id because positions shift as other raycasters come and go.
    return connections_.Connect(
        [this, id] { std::erase_if(raycasters_, [id](const Raycaster& r) { return r.id == id; }); });
}

EventSystem::Hit EventSystem::Raycast(glm::vec2 screenPos) const {
    const std::vector<Raycaster> chain = raycasters_; // a hit test may add or remove raycasters
    for (const Raycaster& r : chain) {
        Component* hit = r.hitTest(screenPos);
        if (hit != nullptr && hit->IsActiveAndEnabled()) return {hit, r.ui};
    }
    return {};
}

bool EventSystem::IsPointerOverUI() {
    EventSystem& events = World::Current().GetSystem<EventSystem>();
    return events.Raycast(events.input_.MousePosition()).ui;
}

void EventSystem::Process(const Touch& touch) {
    auto it = presses_.find(touch.fingerId);
    if (touch.phase == TouchPhase::Began) {
        if (it != presses_.end()) { // the end of the previous press was never seen
            // Copied out before the erase, which would destroy the entry End still needs; handlers
            // then run with this press already gone from the map.
            const Press lost = it->second;
            presses_.erase(it);
            End(lost, glm::vec2(0.0f), false);
        }
        Begin(touch);
        return;
    }
    if (it == presses_.end()) return; // went down before routing started
    // Runs before the ending check, so movement on the last frame can still turn the press into a
    // drag and rule out a click.
    Move(it->second, touch);
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
        const Press done = it->second;
        presses_.erase(it);
        End(done, touch.deltaPosition, touch.phase == TouchPhase::Ended);
    }
}

void EventSystem::ReleaseVanished(const std::vector<int>& present) {
    // Collected first and ended afterwards, so no handler runs while the map is being iterated.
    std::vector<Press> vanished;
    for (auto it = presses_.begin(); it != presses_.end();) {
        if (std::find(present.begin(), present.end(), it->first) != present.end()) {
            ++it;
            continue;
        }
        vanished.push_back(it->second);
        it = presses_.erase(it);
    }
    for (const Press& press : vanished)
        End(press, glm::vec2(0.0f), false);
}

void EventSystem::Begin(const Touch& touch) {
    // The press is stored even when nothing was hit: its receiver stays null and Send drops its
    // events, so sliding onto a component later does not hand it the press.
    const Press& press = presses_[touch.fingerId] =
        Press{Raycast(touch.position).receiver, touch.fingerId, touch.position, touch.position};
    Send(press, &IPointerHandler::OnPointerDown, "OnPointerDown", glm::vec2(0.0f));
}

void EventSystem::Move(Press& press, const Touch& touch) {
    // A pointer at rest sends no OnDrag, even in the middle of a drag.
    if (touch.deltaPosition == glm::vec2(0.0f)) return;
    press.position = touch.position;
    const glm::vec2 away = touch.position - press.pressPosition;
    // Squared lengths avoid a root. At the default threshold of 10, moving (6, 8) gives 36 + 64 =
    // 100 and starts the drag, while (6, 7) gives 85 and does not. Once set, dragging holds until
    // the press ends, even if the pointer returns.
    if (!press.dragging && glm::dot(away, away) >= dragThreshold_ * dragThreshold_) {
        // Sent before the flag is set, so OnBeginDrag still reports dragging as false; the OnDrag
        // that follows in the same call reports true.
        Send(press, &IPointerHandler::OnBeginDrag, "OnBeginDrag", touch.deltaPosition);
        press.dragging = true;
    }
    if (press.dragging) Send(press, &IPointerHandler::OnDrag, "OnDrag", touch.deltaPosition);
}

// OnPointerUp comes first, then either OnEndDrag or a possible click, not both.
void EventSystem::End(const Press& press, glm::vec2 delta, bool mayClick) {
    Send(press, &IPointerHandler::OnPointerUp, "OnPointerUp", delta);
    if (press.dragging) {
        Send(press, &IPointerHandler::OnEndDrag, "OnEndDrag", delta);
        return;
    }
    // Resolved after OnPointerUp, whose handler may have destroyed the receiver. The new raycast
    // requires the release to be over the same component, and it skips one that was just disabled.
    Component* receiver = press.receiver.Get();
    if (mayClick && receiver != nullptr && Raycast(press.position).receiver == receiver)
        Send(press, &IPointerHandler::OnPointerClick, "OnPointerClick", delta);
}

void EventSystem::Send(const Press& press, Event event, const char* name, glm::vec2 delta) const {
    Component* receiver = press.receiver.Get();
    if (receiver == nullptr || !receiver->IsActiveAndEnabled()) return;
    // A receiver without the handler interface gives null here: it took the hit and blocked what
    // lies behind it, but gets no events.
    auto* handler = dynamic_cast<IPointerHandler*>(receiver);
    if (handler == nullptr) return;
    const PointerEventData data{press.position, delta, press.pressPosition, press.pointerId, press.dragging};
    // A failing handler ends that event only; the frame goes on.
    try {
        (handler->*event)(data);
    } catch (const std::exception& e) {
        Log::Error("{} of '{}' failed: {}", name, receiver->GetGameObject().Name(), e.what());
    }
}

} // namespace engine
