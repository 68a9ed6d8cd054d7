// Mesh renderer state changes, counted so drawing can skip what did not change.
#include "engine/render/MeshRenderer.h"

#include "engine/scene/ChangeNotices.h"

namespace engine {

namespace {
// One count across all renderers, so a single comparison tells whether any look changed.
std::uint64_t globalVersion = 0;
}

MeshRenderer::~MeshRenderer() { ChangeNotices::Gone(*this); }

void MeshRenderer::SetSharedMaterial(MaterialRef material) {
    // Compares pointers, not contents: a different material object with equal values still counts
    // as a change.
    if (material == sharedMaterial_) return;
    sharedMaterial_ = std::move(material);
    Touch();
}

void MeshRenderer::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    Touch();
}

// Enabling and disabling send a notice but leave both versions alone, unlike Touch.
void MeshRenderer::OnEnable() { ChangeNotices::Changed(*this); }

void MeshRenderer::OnDisable() { ChangeNotices::Changed(*this); }

void MeshRenderer::OnTransformParentChanged() { ChangeNotices::Reparented(*this); }

void MeshRenderer::Touch() {
    ++version_;
    ++globalVersion;
    ChangeNotices::Changed(*this);
}

std::uint64_t MeshRenderer::GlobalVersion() { return globalVersion; }

} // namespace engine
