// One walk over the world's objects sorting out renderers, cameras, sound sources and particle effects.
#include "platform/desktop/SceneIndex.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace platform {

namespace {
// Keeps four lists of component handles up to date without walking the world on each call. Refresh
// compares object count, live id count and active scene with the values of the last walk, and
// rebuilds all lists together when they differ or the index was invalidated. The generation rises
// after each walk, so data derived from the lists can be matched against it. Handles may die
// between walks, so they have to be checked before use.
constexpr float kDefaultRadius = 0.5f; // a renderer without a mesh filter shows the unit sphere
}

bool SceneIndex::Refresh(engine::World& world) {
    const Shape now{world.ObjectCount(), engine::ObjectTable::LiveCount(), world.ActiveScene()};
    if (valid_ && now == shape_) return false;
    shape_ = now;
    valid_ = true;
    Walk(world);
    ++generation_;
    return true;
}

void SceneIndex::Walk(engine::World& world) {
    marbles_.clear();
    cameras_.clear();
    audioSources_.clear();
    particles_.clear();
    std::vector<const engine::GameObject*> stack;
    // A template root is left out with everything below it, because children are reached only
    // through their parent.
    for (const engine::GameObject* root : world.Roots())
        if (!root->IsTemplate()) stack.push_back(root);
    while (!stack.empty()) {
        const engine::GameObject* object = stack.back();
        stack.pop_back();
        for (const auto& component : object->Components()) {
            engine::Component* c = component.get();
            if (auto* r = dynamic_cast<engine::MeshRenderer*>(c)) {
                const auto* filter = object->GetComponent<engine::MeshFilter>();
                // A filter without a mesh counts as a sphere too; a renderer with another mesh
                // shape enters no list.
                const bool sphere =
                    filter == nullptr || !filter->sharedMesh || filter->sharedMesh->shape == engine::MeshShape::Sphere;
                if (sphere)
                    marbles_.push_back({r, filter && filter->sharedMesh ? filter->sharedMesh->radius : kDefaultRadius});
            } else if (auto* cam = dynamic_cast<engine::Camera*>(c)) {
                cameras_.emplace_back(cam);
            } else if (auto* source = dynamic_cast<engine::AudioSource*>(c)) {
                audioSources_.emplace_back(source);
            } else if (auto* particles = dynamic_cast<engine::ParticleSystem*>(c)) {
                particles_.emplace_back(particles);
            }
        }
        const auto& children = object->GetTransform().Children();
        // The stack hands back the last entry first, so children A, B, C are pushed as C, B, A and
        // visited as A, B, C.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(&(*it)->GetGameObject());
    }
}

// The first active camera is only remembered while the scan goes on, so a tagged one further down
// still wins. Null when no live camera is active and enabled.
engine::Camera* SceneIndex::MainCamera() const {
    engine::Camera* first = nullptr;
    for (const auto& handle : cameras_) {
        engine::Camera* camera = handle.Get();
        if (camera == nullptr || !camera->IsActiveAndEnabled()) continue;
        if (camera->GetGameObject().CompareTag("MainCamera")) return camera;
        if (first == nullptr) first = camera;
    }
    return first;
}

} // namespace platform
