// Particle effects drawn over the scene: sparks bursting from a point, confetti raining over the screen.
#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <map>

struct ImDrawList;

namespace engine {
class Camera;
class ParticleSystem;
} // namespace engine

namespace platform {

class SceneIndex;

// Remembers when each effect was last started (the engine only counts plays) and draws every
// playing one from the time since: no particle state is kept between frames.
class ParticlePainter {
public:
    // Notes the effects started since the last call; true while any is playing.
    bool Update(const SceneIndex& index, double now);
    // Bursts into the scene layer (projected through the camera), confetti into the top layer.
    void Paint(const SceneIndex& index, const engine::Camera* camera, glm::vec2 screenSize, double now,
               ImDrawList& scene, ImDrawList& top) const;

private:
    struct Started {
        int playCount = 0;
        double at = 0.0;
    };
    static void PaintBurst(const engine::ParticleSystem& effect, const engine::Camera& camera, glm::vec2 screenSize,
                           float t, ImDrawList& list);
    static void PaintConfetti(const engine::ParticleSystem& effect, glm::vec2 screenSize, float t, ImDrawList& list);

    std::map<std::uint64_t, Started> started_; // by effect id
};

} // namespace platform
