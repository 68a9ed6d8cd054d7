// The game scene's templates.
#include "scenes/SceneTemplates.h"

#include "ads/AdsManager.h"
#include "catalogue/DataAsset.h"
#include "catalogue/PrefabItemModel.h"
#include "catalogue/ProcessController.h"
#include "core/ColoredMarbles.h"
#include "core/GamePlayController.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/PersistentRoot.h"
#include "services/AnalyticsManager.h"

#include <fmt/format.h>

namespace mt {

namespace {
// Once landed it reaches the marbles one spacing away (two radii), not the diagonal ones.
constexpr float kContactRadii = 1.5f;
constexpr int kProgressSegments = 4;

template <class T>
T* AddChild(engine::GameObject& parent, const char* name) {
    return engine::GameObject::CreateTemplate(name, &parent.GetTransform())->AddComponent<T>();
}
} // namespace

engine::GameObject* SceneTemplates::MakeMiddleToRotate() { return engine::GameObject::CreateTemplate(kMiddleToRotate); }

engine::GameObject* SceneTemplates::MakeFlyingMarble() {
    const float scale = GamePlayController::kFlyingMarbleScale;
    const DataAsset* asset = DataAsset::Shared();
    const float radius = asset && asset->MeshDefault ? asset->MeshDefault->radius : 0.5f;
    engine::GameObject* root = engine::GameObject::CreateTemplate(kFlyingMarble);
    root->GetTransform().SetLocalScale(glm::vec3(scale));
    auto* marble = root->AddComponent<ColoredMarbles>();
    root->AddComponent<engine::MeshFilter>()->sharedMesh =
        std::make_shared<engine::Mesh>(engine::Mesh{"FlyingMarble", engine::MeshShape::Sphere, radius / scale});
    marble->MeshRenderer = root->AddComponent<engine::MeshRenderer>();
    auto* collider = root->AddComponent<engine::Collider>();
    collider->radius = kContactRadii * radius / scale;
    collider->isTrigger = true;
    collider->SetEnabled(false);
    marble->Collider = collider;
    auto* fx = AddChild<engine::ParticleSystem>(*root, "fxLight");
    fx->duration = 0.3f;
    marble->fxLight = fx;
    return root;
}

engine::GameObject* SceneTemplates::MakeTile() {
    engine::GameObject* root = engine::GameObject::CreateTemplate(kTile);
    auto* tile = root->AddComponent<PrefabItemModel>();
    tile->Button = root->AddComponent<engine::Button>();
    tile->ImgIconDefault = AddChild<engine::Image>(*root, "ImgIconDefault");
    tile->ImgIcon = AddChild<engine::Image>(*root, "ImgIcon");
    tile->ImgLock = AddChild<engine::Image>(*root, "ImgLock");
    tile->TxtName = AddChild<engine::Text>(*root, "TxtName");
    auto* bar = AddChild<ProcessController>(*root, "ProcessController");
    bar->imgProcess = AddChild<engine::Image>(bar->GetGameObject(), "imgProcess");
    bar->txtProcess = AddChild<engine::Text>(bar->GetGameObject(), "txtProcess");
    for (int i = 0; i < kProgressSegments; ++i) {
        auto* segment = engine::GameObject::CreateTemplate(fmt::format("Segment{}", i), &bar->GetTransform());
        bar->listProcess.emplace_back(segment->AddComponent<engine::Image>());
    }
    tile->ProcessController = bar;
    return root;
}

engine::GameObject* SceneTemplates::MakeServices() {
    engine::GameObject* root = engine::GameObject::CreateTemplate(kServices);
    root->AddComponent<PersistentRoot>();
    AddChild<AdsManager>(*root, "AdsManager");
    AddChild<AnalyticsManager>(*root, "AnalyticsManager");
    return root;
}

void SceneTemplates::Register() {
    engine::Resources::RegisterTemplate(kMiddleToRotate, [] { return MakeMiddleToRotate(); });
    engine::Resources::RegisterTemplate(kFlyingMarble, [] { return MakeFlyingMarble(); });
    engine::Resources::RegisterTemplate(kTile, [] { return MakeTile(); });
    engine::Resources::RegisterTemplate(kServices, [] { return MakeServices(); });
}

} // namespace mt
