// The tutorial hands' loops.
#include "widgets/HintMotion.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <numbers>

namespace mt {

// Awake stores the hand's laid-out position, OnEnable stamps the start time, and Update turns the
// time since then into a looping phase that drives an offset and a scale. The offset is added to
// the stored position rather than the current one, so the movement never accumulates.
void HintMotion::Awake() {
    if (engine::RectTransform* rect = hand.Get()) base_ = rect->AnchoredPosition();
}

void HintMotion::OnEnable() { start_ = engine::World::Current().GetClock().Now(); }

void HintMotion::Update() {
    engine::RectTransform* rect = hand.Get();
    if (rect == nullptr) return;
    const double elapsed = engine::World::Current().GetClock().Now() - start_;
    // The period has to be above 0, as it is the divisor here.
    const float phase = static_cast<float>(std::fmod(elapsed, static_cast<double>(period)) / period); // 0 to 1
    const float wave = std::sin(phase * 2.0f * std::numbers::pi_v<float>);
    glm::vec2 offset(0.0f);
    float scale = 1.0f;
    switch (motion) {
    case Motion::Tap: {
        // Down over the first half, a short press at the bottom, then back up.
        const float down = std::sin(std::min(phase * 2.0f, 1.0f) * std::numbers::pi_v<float>);
        // The press is deepest at phase 0.25 and over by 0.5; for the second half the hand waits
        // at amplitude above its base.
        offset = glm::vec2(0.0f, amplitude * (1.0f - down));
        scale = 1.0f - 0.08f * down;
        if (engine::GameObject* rings = ripple.Get()) rings->SetActive(down > 0.8f);
        break;
    }
    case Motion::Sweep:
        offset = glm::vec2(amplitude * wave, 0.0f);
        break;
    case Motion::Pinch:
        offset = glm::vec2(amplitude * 0.5f * wave, amplitude * 0.5f * wave);
        scale = 1.0f + 0.15f * wave;
        break;
    case Motion::Nudge:
        // The wave is shifted to run from 0 to 1, so the hand moves between its base and the full
        // amplitude along direction, never behind the base.
        offset = direction * (amplitude * 0.5f * (1.0f + wave));
        break;
    }
    rect->SetAnchoredPosition(base_ + offset);
    rect->GetGameObject().GetTransform().SetLocalScale(glm::vec3(scale, scale, 1.0f));
}

} // namespace mt
