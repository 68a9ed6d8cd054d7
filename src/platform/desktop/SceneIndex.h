// The scene objects the desktop backends draw or play, found by walking the world only when it changed shape.
#pragma once

#include "engine/core/Handle.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {
class AudioSource;
class Camera;
class MeshRenderer;
class ParticleSystem;
class World;
} // namespace engine

namespace platform {

// Walking every object costs time in proportion to the scene, so the walk happens only when the
// world's shape may have changed: objects or components made or destroyed, another scene, or a
// user of the index finding one of its handles dead (the pool gives returned objects new ids).
// Inactive objects are listed too, so their activation shows without a new walk; templates
// are not.
class SceneIndex {
public:
    struct Marble {
        engine::Handle<engine::MeshRenderer> renderer;
        float meshRadius; // of its sphere mesh, before scale
    };

    // Walks the world again if its shape changed or Invalidate was called; true when it did.
    bool Refresh(engine::World& world);
    void Invalidate() { valid_ = false; }
    // Grows with every walk.
    std::uint64_t Generation() const { return generation_; }

    const std::vector<Marble>& Marbles() const { return marbles_; }
    const std::vector<engine::Handle<engine::Camera>>& Cameras() const { return cameras_; }
    const std::vector<engine::Handle<engine::AudioSource>>& AudioSources() const { return audioSources_; }
    const std::vector<engine::Handle<engine::ParticleSystem>>& Particles() const { return particles_; }

    // The camera that draws the frame: the first active one tagged "MainCamera", else the first active one.
    engine::Camera* MainCamera() const;

private:
    struct Shape {
        std::size_t objects = 0;
        std::size_t liveIds = 0;
        int scene = 0;
        friend bool operator==(const Shape&, const Shape&) = default;
    };
    void Walk(engine::World& world);

    Shape shape_;
    bool valid_ = false;
    std::uint64_t generation_ = 0;
    std::vector<Marble> marbles_;
    std::vector<engine::Handle<engine::Camera>> cameras_;
    std::vector<engine::Handle<engine::AudioSource>> audioSources_;
    std::vector<engine::Handle<engine::ParticleSystem>> particles_;
};

} // namespace platform
