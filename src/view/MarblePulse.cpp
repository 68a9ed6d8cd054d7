// The pulse of one marble: a yoyo tween of a phase that scales the marble about its rest size.
#include "view/MarblePulse.h"

#include "core/Marbles.h"
#include "engine/core/Handle.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>

namespace mt {

// Finds or adds the pulse component on the marble's object and runs a yoyo tween on it, whose
// phase from 0 to 1 is turned into a scale. Restarting, completing and disabling all end in Rest,
// which puts the stored size back. The tween's callbacks hold a handle, so they do nothing once
// the component is gone.
MarblePulse& MarblePulse::Pulse(Marbles& marble, float seconds) {
    engine::GameObject& object = marble.GetGameObject();
    MarblePulse* pulse = object.GetComponent<MarblePulse>();
    if (pulse == nullptr) pulse = object.AddComponent<MarblePulse>();
    pulse->Begin(seconds);
    return *pulse;
}

void MarblePulse::Begin(float seconds) {
    // Must precede reading the scale: a restart in mid-swell would otherwise store the swollen
    // size as the rest size, and the marble would stay too big.
    Stop();
    restScale_ = GetTransform().LocalScale();
    phase_ = 0.0f;
    // An even number of one-way beats ends where it began: at rest.
    const int beats = std::max(2, 2 * static_cast<int>(std::lround(seconds / (2.0f * kBeatSeconds))));
    const engine::Handle<MarblePulse> self(this);
    tween_ = engine::Tweens::To<float>([self] { return self ? self->phase_ : 0.0f; },
                                       [self](float phase) {
                                           MarblePulse* pulse = self.Get();
                                           if (pulse == nullptr) return;
                                           pulse->phase_ = phase;
                                           pulse->GetTransform().SetLocalScale(pulse->restScale_ *
                                                                               (1.0f + (kSwell - 1.0f) * phase));
                                       },
                                       1.0f, kBeatSeconds)
                 .SetEase(engine::Ease::InOutSine)
                 .SetLoops(beats, engine::LoopType::Yoyo)
                 .SetTarget(GetGameObject())
                 .OnComplete([self] {
                     if (self) self->Rest();
                 });
    swollen_ = true;
}

void MarblePulse::Stop() {
    tween_.Kill();
    Rest();
}

void MarblePulse::Rest() {
    tween_ = {};
    // Before the first pulse restScale_ is only its default of 1, and writing that would resize
    // the marble.
    if (!swollen_) return;
    swollen_ = false;
    phase_ = 0.0f;
    GetTransform().SetLocalScale(restScale_);
}

} // namespace mt
