// The flying marble and its neighbour shake.
#include "core/ColoredMarbles.h"

#include "core/Marbles.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace mt {

void ColoredMarbles::PlayFx() {
    if (engine::ParticleSystem* fx = fxLight.Get()) fx->Play();
}

void ColoredMarbles::OnTriggerEnter(engine::GameObject& other) {
    if (!other.CompareTag(Marbles::kTag)) return;
    other.SetTag("Untagged");
    // The shake ends later, when the neighbour may already be destroyed, so the callback holds a
    // handle and restores the tag only if the object still exists. Until then the tag check above
    // turns further touches away.
    engine::Handle<engine::GameObject> neighbour(&other);
    engine::Tweens::ShakePosition(other.GetTransform(), kShakeSeconds, kShakeStrength, kShakeVibrato, kShakeRandomness,
                                  false, false, engine::ShakeRandomnessMode::Harmonic)
        .OnComplete([neighbour] {
            if (neighbour) neighbour->SetTag(Marbles::kTag);
        })
        .Detach();
}

// Points each handle at what the clone map gives for it.
void ColoredMarbles::OnCloned(const engine::CloneMap& map) {
    MeshRenderer = map.Remap(MeshRenderer);
    Collider = map.Remap(Collider);
    fxLight = map.Remap(fxLight);
}

} // namespace mt
