// Draws an object's mesh with a material; changes bump a version and go out as change notices, so backends redraw only
// what changed.
#pragma once

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace engine {

class MeshRenderer : public Cloneable<MeshRenderer> {
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer&) = default;
    MeshRenderer& operator=(const MeshRenderer&) = delete;
    ~MeshRenderer() override;

    const MaterialRef& SharedMaterial() const { return sharedMaterial_; }
    void SetSharedMaterial(MaterialRef material);
    // Hidden renderers keep their material but draw nothing.
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    // Grows on every change of look, so a drawing backend can refresh only what changed.
    std::uint64_t Version() const { return version_; }
    static std::uint64_t GlobalVersion();

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

private:
    void Touch();
    MaterialRef sharedMaterial_;
    bool visible_ = true;
    std::uint64_t version_ = 0;
};

} // namespace engine
