// Animator parameters and the open/close motion they drive.
#include "engine/ui/Animator.h"

#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace engine {

// Moves a linear progress toward 0 or 1, whichever the driving bool asks for, and derives both
// scale and alpha from it through one easing curve, so the two stay in step.
bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

float Animator::Eased() const {
    const float inverse = 1.0f - progress_;
    return 1.0f - inverse * inverse * inverse; // cubic ease-out
}

float Animator::Alpha() const { return closedAlpha + (1.0f - closedAlpha) * Eased(); }

void Animator::OnEnable() {
    progress_ = Target();
    Apply();
}

void Animator::Update() {
    if (!IsAnimating()) return;
    // A duration of zero or less gives a full step, so the motion ends in one update.
    const float step = duration > 0.0f ? World::Current().GetClock().DeltaTime() / duration : 1.0f;
    const float target = Target();
    // Clamping at the target lands progress exactly on it, which the exact comparison in
    // IsAnimating needs to stop.
    progress_ = progress_ < target ? std::min(progress_ + step, target) : std::max(progress_ - step, target);
    Apply();
}

void Animator::Apply() {
    const float scale = closedScale + (1.0f - closedScale) * Eased();
    GetTransform().SetLocalScale(glm::vec3(scale));
}

} // namespace engine
