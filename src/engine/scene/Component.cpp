// Component services: enabling, routines and delayed calls on behalf of the host object.
#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

// Forwards a component's requests to its owner and the owner's world, with routines and delayed
// calls filed under the component's id so that teardown can end them by that id. Apart from this
// accessor, the methods tolerate a null owner, as before attachment.
Transform& Component::GetTransform() const { return owner_->GetTransform(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Only the flag is stored here; WakeAndEnable reads it once the owner activates.
    if (owner_ == nullptr || !owner_->ActiveInHierarchy()) return;
    if (enabled) {
        owner_->WakeAndEnable(*this);
    } else {
        // Unlike deactivating the owner, this leaves the component's routines running.
        owner_->DisableComponent(*this);
    }
}

bool Component::IsActiveAndEnabled() const {
    return owner_ != nullptr && enabled_ && !destroyed_ && owner_->ActiveInHierarchy();
}

RoutineId Component::StartCoroutine(Routine routine) {
    // The enabled flag is not tested, so a disabled component can still start routines.
    if (owner_ == nullptr || !owner_->ActiveInHierarchy() || destroyed_) {
        Log::Warn("Coroutine couldn't be started because the the game object '{}' is inactive!",
                  owner_ ? owner_->Name() : std::string("?"));
        return {};
    }
    return owner_->world_.Routines().Start(std::move(routine), Id());
}

void Component::StopCoroutine(RoutineId id) {
    if (owner_) owner_->world_.Routines().Stop(id);
}

void Component::StopAllCoroutines() {
    if (owner_) owner_->world_.Routines().StopAllFor(Id());
}

void Component::Invoke(std::function<void()> call, float seconds) {
    // Deactivate does not cancel these calls; TearDown does.
    if (owner_) owner_->world_.Invokes().Schedule(Id(), seconds, std::move(call));
}

void Component::CancelInvoke() {
    if (owner_) owner_->world_.Invokes().CancelAll(Id());
}

} // namespace engine
