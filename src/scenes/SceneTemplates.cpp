// The game scene's templates.
#include "scenes/SceneTemplates.h"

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
#include "scenes/ProgressBarLayout.h"
#include "scenes/TilePictures.h"
#include "scenes/UiArt.h"

namespace mt {

namespace {
// Once landed it reaches the marbles one spacing away (two radii), not the diagonal ones.
constexpr float kContactRadii = 1.5f;
constexpr glm::vec2 kTileSize{210.0f, 268.0f};
// The picture's place in the tile is worked out from this, so a new TilePictures::kSize also moves
// the picture's lower edge towards the name.
constexpr float kPictureSide = static_cast<float>(TilePictures::kSize);

// Makes a template child and returns the component added to it, not the object.
template <class T>
T* AddChild(engine::GameObject& parent, const char* name) {
    return engine::GameObject::CreateTemplate(name, &parent.GetTransform())->AddComponent<T>();
}

// Pictures keep out of raycasts so that a press on them reaches the tile's card and its button.
engine::Image* AddPicture(engine::GameObject& parent, const char* name, const PopupPlace& place) {
    auto* image = ProgressBarLayout::Node(&parent.GetTransform(), name, place, true)->AddComponent<engine::Image>();
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    return image;
}
} // namespace

engine::GameObject* SceneTemplates::MakeMiddleToRotate() { return engine::GameObject::CreateTemplate(kMiddleToRotate); }

// The root is scaled up by kFlyingMarbleScale, so both radii are divided by it. With a radius of
// 0.5 and a scale of 35 the mesh gets 0.0143 and the collider 0.0214, which scale back to 0.5 and
// 0.75. A neighbour's surface is 0.5 away and is reached; a diagonal one's is about 0.91 away and
// is not.
engine::GameObject* SceneTemplates::MakeFlyingMarble() {
    const float scale = GamePlayController::kFlyingMarbleScale;
    const DataAsset* asset = DataAsset::Shared();
    // Without a shared asset or its default mesh the radius falls back to 0.5.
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
    // Off from the start, so a marble in flight touches nothing until its collider is switched on.
    collider->SetEnabled(false);
    marble->Collider = collider;
    auto* fx = AddChild<engine::ParticleSystem>(*root, "fxLight");
    fx->duration = 0.3f;
    marble->fxLight = fx;
    return root;
}

engine::GameObject* SceneTemplates::MakeTile() {
    engine::GameObject* root = ProgressBarLayout::Node(nullptr, kTile, PopupPlace::At({0.0f, 0.0f}, kTileSize), true);
    auto* card = root->AddComponent<engine::Image>();
    card->SetSprite(UiArt::Card());
    card->SetType(engine::Image::Type::Sliced);
    auto* tile = root->AddComponent<PrefabItemModel>();
    tile->Button = root->AddComponent<engine::Button>();
    // Anchored to the top middle. Half the side is added to the 16-unit margin because the
    // position is that of the picture's centre.
    const PopupPlace picture{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -16.0f - kPictureSide * 0.5f}, glm::vec2(kPictureSide)};
    tile->ImgIconDefault = AddPicture(*root, "ImgIconDefault", picture);
    // Same place as ImgIconDefault and added after it, so it covers that picture as far as it is
    // filled. At a fill of 0 only the default picture shows.
    engine::Image* icon = AddPicture(*root, "ImgIcon", picture);
    icon->SetType(engine::Image::Type::Filled);
    icon->SetFillMethod(engine::Image::FillMethod::Vertical); // the parts are coloured from the bottom up
    icon->SetFillOrigin(0);
    icon->SetFillAmount(0.0f);
    tile->ImgIcon = icon;
    engine::Image* lock =
        AddPicture(*root, "ImgLock", {{1.0f, 1.0f}, {1.0f, 1.0f}, {-30.0f, -30.0f}, glm::vec2(40.0f)});
    lock->SetSprite(UiArt::IconSprite(UiArt::Icon::Lock));
    lock->SetColor(PopupUi::kSoftInk);
    lock->GetGameObject().SetActive(false); // every tile opens its model
    tile->ImgLock = lock;
    // The name covers 47 to 77 units above the tile's bottom and the bar below it 23 to 37, which
    // leaves 10 units between them.
    auto* name =
        ProgressBarLayout::Node(&root->GetTransform(), "TxtName",
                                {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 62.0f}, {kTileSize.x - 16.0f, 30.0f}}, true)
            ->AddComponent<engine::Text>();
    name->SetFontSize(22);
    name->SetFontStyle(engine::FontStyle::Bold);
    name->SetAlignment(engine::TextAnchor::MiddleCenter);
    name->SetColor(PopupUi::kInk);
    name->SetRaycastTarget(false);
    tile->TxtName = name;
    tile->ProcessController = ProgressBarLayout::Build(
        *root, {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 30.0f}, {kTileSize.x - 36.0f, 14.0f}}, 20, true);
    return root;
}

// Only the makers are registered; no object is built here. MakeFlyingMarble reads the shared asset
// when its maker runs, so the asset matters at that time and not at this call.
void SceneTemplates::Register() {
    engine::Resources::RegisterTemplate(kMiddleToRotate, [] { return MakeMiddleToRotate(); });
    engine::Resources::RegisterTemplate(kFlyingMarble, [] { return MakeFlyingMarble(); });
    engine::Resources::RegisterTemplate(kTile, [] { return MakeTile(); });
}

} // namespace mt
