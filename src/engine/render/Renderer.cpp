// The current drawing backend.
#include "engine/render/Renderer.h"

namespace engine {

namespace {
Renderer* current = nullptr;
}

Renderer::~Renderer() {
    // Destroying a backend that has already been replaced leaves its successor installed.
    if (current == this) current = nullptr;
}

std::vector<std::uint8_t> Renderer::RenderView(const GameObject&, const ViewSettings&) { return {}; }

Renderer* Renderer::Current() { return current; }

// Stores a plain pointer: the caller keeps ownership.
void Renderer::SetCurrent(Renderer* renderer) { current = renderer; }

} // namespace engine
