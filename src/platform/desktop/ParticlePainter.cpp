// Deterministic particles: positions from a hash of the particle's index and the time since the effect started.
#include "platform/desktop/ParticlePainter.h"

#include "platform/desktop/SceneIndex.h"

#include "engine/render/Camera.h"
#include "engine/render/CameraRays.h"
#include "engine/render/ParticleLook.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// A repeatable number in [0, 1) for particle i, property k and the effect's play.
float Hash(int i, int k, int play) {
    // Unsigned arithmetic, so the products may wrap without undefined behaviour.
    std::uint32_t h = static_cast<std::uint32_t>(i) * 73856093u ^ static_cast<std::uint32_t>(k) * 19349663u ^
                      static_cast<std::uint32_t>(play) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // A float holds 24 bits exactly, so the largest result stays just below 1. Multiplied by a
    // colour count it therefore cannot reach the count: with six colours the highest index is 5.
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0x1000000u);
}

// The look's own colours come first, then the festive set for confetti, then the fallback.
// Property 7 is used for nothing else, so a particle's colour is independent of its motion and
// stays the same for the whole play.
ImU32 Color(const engine::ParticleLook* look, int i, int play, glm::vec4 fallback, float alpha) {
    static const glm::vec4 festive[] = {{1.0f, 0.33f, 0.4f, 1.0f},  {1.0f, 0.8f, 0.2f, 1.0f},
                                        {0.3f, 0.85f, 0.45f, 1.0f}, {0.3f, 0.6f, 1.0f, 1.0f},
                                        {0.8f, 0.45f, 1.0f, 1.0f},  {1.0f, 0.6f, 0.25f, 1.0f}};
    glm::vec4 c = fallback;
    if (look != nullptr && !look->colors.empty())
        c = look->colors[static_cast<std::size_t>(Hash(i, 7, play) * static_cast<float>(look->colors.size()))];
    else if (look != nullptr && look->style == engine::ParticleLook::Style::Confetti)
        c = festive[static_cast<std::size_t>(Hash(i, 7, play) * 6.0f)];
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a * alpha));
}

} // namespace

// Call before Paint with the same clock: Paint reads the start times noted here. A changed play
// count restarts the clock, even if the effect was still playing. A new entry starts at count 0,
// so an effect that was never played gets no start time.
bool ParticlePainter::Update(const SceneIndex& index, double now) {
    bool playing = false;
    for (const auto& handle : index.Particles()) {
        const engine::ParticleSystem* effect = handle.Get();
        if (effect == nullptr) continue;
        Started& started = started_[effect->Id().Key()];
        if (effect->PlayCount() != started.playCount) started = {effect->PlayCount(), now};
        // No early exit once one is playing, since the effects after it still need their starts
        // noted.
        playing |= effect->IsPlaying() && effect->IsActiveAndEnabled();
    }
    return playing;
}

void ParticlePainter::Paint(const SceneIndex& index, const engine::Camera* camera, glm::vec2 screenSize, double now,
                            ImDrawList& scene, ImDrawList& top) const {
    for (const auto& handle : index.Particles()) {
        const engine::ParticleSystem* effect = handle.Get();
        if (effect == nullptr || !effect->IsPlaying() || !effect->IsActiveAndEnabled()) continue;
        auto it = started_.find(effect->Id().Key());
        // An effect Update has not seen yet has no start time, so it is left out.
        if (it == started_.end()) continue;
        // Subtracted as doubles and only then narrowed, so a long-running clock does not cost the
        // animation its precision.
        const auto t = static_cast<float>(now - it->second.at);
        const auto* look = effect->GetComponent<engine::ParticleLook>();
        if (look != nullptr && look->style == engine::ParticleLook::Style::Confetti)
            PaintConfetti(*effect, screenSize, t, top);
        else if (camera != nullptr) PaintBurst(*effect, *camera, screenSize, t, scene);
    }
}

void ParticlePainter::PaintBurst(const engine::ParticleSystem& effect, const engine::Camera& camera,
                                 glm::vec2 screenSize, float t, ImDrawList& list) {
    const auto* look = effect.GetComponent<engine::ParticleLook>();
    const engine::ParticleLook defaults;
    const engine::ParticleLook& l = look != nullptr ? *look : defaults;
    // The floor keeps the divisions by life finite for a zero duration.
    const float life = std::max(effect.duration, 0.05f);
    const float fade = std::clamp(1.0f - t / life, 0.0f, 1.0f);
    const glm::vec3 origin = effect.GetTransform().Position();
    // Pixels per unit of size at depth 1: a 1080 pixel high screen and a 60 degree field give 540
    // / 0.577, about 935.
    const float focal = screenSize.y * 0.5f / std::tan(glm::radians(camera.FieldOfView()) * 0.5f);
    const int play = effect.PlayCount();
    for (int i = 0; i < l.count; ++i) {
        // A direction spread evenly over the sphere, a speed that slows as the spark flies.
        const float z = Hash(i, 1, play) * 2.0f - 1.0f, a = Hash(i, 2, play) * kTwoPi;
        // Slices of equal height on a sphere have equal area, so an even z with an even angle does
        // not crowd the poles.
        const float ring = std::sqrt(1.0f - z * z);
        const glm::vec3 dir(ring * std::cos(a), ring * std::sin(a), z);
        const float speed = l.speed * (0.45f + 0.55f * Hash(i, 3, play));
        // Speed falls in a straight line to a third at the end of life, by when the spark has
        // covered two thirds of speed * life. It would turn back after one and a half lives.
        const float travelled = speed * (t - 0.5f * t * t / (life * 1.5f));
        const glm::vec3 p = origin + dir * travelled - glm::vec3(0.0f, 0.5f * l.gravity * t * t, 0.0f);
        const glm::vec3 screen = engine::WorldToScreenPoint(camera, p, screenSize);
        // Also keeps the division by depth below away from zero and from sparks behind the eye.
        if (screen.z <= camera.nearClipPlane) continue;
        // The size is a diameter, hence the half. Size 0.1 at depth 10 with focal 935 gives about
        // 4.7 pixels at first and 60% of that at the end, but not under one pixel.
        const float radius = std::max(l.size * (0.6f + 0.4f * fade) * focal / screen.z * 0.5f, 1.0f);
        // Screen points have y up, ImGui has y down.
        const ImVec2 at(screen.x, screenSize.y - screen.y);
        // The faint halo goes first so that the bright core lies on top.
        list.AddCircleFilled(at, radius * 2.2f, Color(look, i, play, glm::vec4(1.0f, 0.95f, 0.7f, 1.0f), 0.25f * fade));
        list.AddCircleFilled(at, radius, Color(look, i, play, glm::vec4(1.0f, 1.0f, 0.9f, 1.0f), fade));
    }
}

void ParticlePainter::PaintConfetti(const engine::ParticleSystem& effect, glm::vec2 screenSize, float t,
                                    ImDrawList& list) {
    const auto* look = effect.GetComponent<engine::ParticleLook>();
    const int count = look != nullptr ? look->count : 24;
    const float life = std::max(effect.duration, 0.05f);
    // Opaque until the last fifth of life: with a life of 5 seconds, alpha is 0.5 at 4.5 seconds.
    const float alpha = std::clamp((life - t) / (life * 0.2f), 0.0f, 1.0f);
    const float h = screenSize.y;
    const int play = effect.PlayCount();
    for (int i = 0; i < count; ++i) {
        const float fall = h * (0.22f + 0.23f * Hash(i, 1, play));
        // Pieces start 2% to 32% of the height above the screen and fall 22% to 45% of it per
        // second, so they drift in one by one. The slowest from the highest start needs about 1.5
        // seconds to appear.
        const float y = -h * (0.02f + 0.3f * Hash(i, 2, play)) + fall * t;
        const float phase = Hash(i, 3, play) * kTwoPi;
        const float x = screenSize.x * Hash(i, 4, play) + std::sin(t * 2.2f + phase) * h * 0.02f;
        const float spin = t * (2.0f + 4.0f * Hash(i, 5, play)) + phase;
        // The changing thickness makes a flat piece seem to tumble; the 0.35 keeps it from
        // vanishing edge-on.
        const float w = h * 0.011f, len = h * 0.006f * (0.35f + 0.65f * std::abs(std::cos(spin * 0.7f)));
        const ImVec2 u(std::cos(spin) * w, std::sin(spin) * w), v(-std::sin(spin) * len, std::cos(spin) * len);
        // The corners go round the outline in order; swapping two would cross the quad over
        // itself.
        list.AddQuadFilled(ImVec2(x - u.x - v.x, y - u.y - v.y), ImVec2(x + u.x - v.x, y + u.y - v.y),
                           ImVec2(x + u.x + v.x, y + u.y + v.y), ImVec2(x - u.x + v.x, y - u.y + v.y),
                           Color(look, i, play, glm::vec4(1.0f), alpha));
    }
}

} // namespace platform
