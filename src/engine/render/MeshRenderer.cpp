// Mesh renderer state changes, counted so drawing can skip what did not change.
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {
std::uint64_t globalVersion = 0;
}

void MeshRenderer::SetSharedMaterial(MaterialRef material) {
    if (material == sharedMaterial_) return;
    sharedMaterial_ = std::move(material);
    Touch();
}

void MeshRenderer::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    Touch();
}

void MeshRenderer::Touch() {
    ++version_;
    ++globalVersion;
}

std::uint64_t MeshRenderer::GlobalVersion() { return globalVersion; }

} // namespace engine
