// Finds the current World's input system for the static input API.
#include "engine/input/Input.h"

#include "engine/scene/World.h"

namespace engine {

InputSystem& Input::System() { return World::Current().GetSystem<InputSystem>(); }

} // namespace engine
