// Joins and leaves the hit-test chain with the component's enabled state.
#include "engine/input/InputSurface.h"

#include "engine/input/EventSystem.h"
#include "engine/scene/World.h"

namespace engine {

void InputSurface::OnEnable() {
    Handle<InputSurface> self(this);
    raycaster_ = World::Current().GetSystem<EventSystem>().AddRaycaster(
        [self](glm::vec2) -> Component* { return self.Get(); }, EventSystem::kBackOrder);
}

void InputSurface::OnDisable() {
    // Leaving must not create an event system (this also runs while the world is torn down).
    if (EventSystem* events = World::Current().FindSystem<EventSystem>()) events->RemoveRaycaster(raycaster_);
    raycaster_ = 0;
}

} // namespace engine
