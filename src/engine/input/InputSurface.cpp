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

void InputSurface::OnDisable() { raycaster_.Disconnect(); }

} // namespace engine
