// Drawing the tile pictures with the renderer: palette colours for the full picture, soft greys for the uncoloured one.
#include "catalogue/TilePictures.h"

#include "catalogue/DataAsset.h"
#include "catalogue/PopupChooseModelController.h"
#include "core/Marbles.h"
#include "core/ModelController.h"
#include "core/PartTheModel.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"

#include <glm/gtc/quaternion.hpp>

#include <map>
#include <utility>
#include <vector>

namespace mt {

namespace {

// Turned a little, so the marbles read as round beads rather than a flat mosaic.
const glm::quat kPictureTurn = glm::quat(glm::radians(glm::vec3(-8.0f, 14.0f, 0.0f)));

// The uncoloured look of a palette colour: a pale grey that keeps a hint of its lightness, so
// the shape still reads before any colour is in.
engine::MaterialRef Uncoloured(const engine::MaterialRef& colour) {
    constexpr int kTones = 16;
    static std::map<int, engine::MaterialRef> made; // by tone step, shared by every picture
    const glm::vec3 c = colour ? glm::vec3(colour->color) : glm::vec3(0.8f);
    const int step = static_cast<int>(glm::dot(c, glm::vec3(0.299f, 0.587f, 0.114f)) * (kTones - 1) + 0.5f);
    engine::MaterialRef& grey = made[step];
    if (grey) return grey;
    const float tone = 0.72f + 0.22f * static_cast<float>(step) / (kTones - 1);
    grey = std::make_shared<engine::Material>(
        engine::Material{"Uncoloured", glm::vec4(tone, tone, tone + 0.02f, 1.0f), 0.3f});
    return grey;
}

engine::MaterialRef LookOf(const engine::MeshRenderer& renderer, bool fullColour) {
    const Marbles* marble = renderer.GetGameObject().GetComponent<Marbles>();
    const DataAsset* asset = DataAsset::Shared();
    engine::MaterialRef colour = marble && asset ? asset->Material(marble->Number) : nullptr;
    if (!colour) colour = renderer.SharedMaterial();
    return fullColour ? colour : Uncoloured(colour);
}

} // namespace

std::string TilePictures::AssetName(TypeModel type, bool fullColour) {
    return TypeModelName(type) + (fullColour ? kFullSuffix : kDefaultSuffix);
}

engine::SpriteRef TilePictures::Render(TypeModel type, bool fullColour) {
    engine::Renderer* renderer = engine::Renderer::Current();
    if (renderer == nullptr) return nullptr;
    const std::string path = PopupChooseModelController::kModelPathPrefix + TypeModelName(type);
    const auto* templ = engine::Resources::Load<ModelController>(path);
    if (templ == nullptr) return nullptr;
    engine::PictureSettings settings;
    settings.width = settings.height = kSize;
    settings.viewRotation = kPictureTurn;
    settings.materialFor = [fullColour](const engine::MeshRenderer& r) { return LookOf(r, fullColour); };
    // A prepared template keeps its parts hidden until play shows them one by one; the picture
    // shows the whole model. Templates never wake, so showing them for the drawing is silent.
    std::vector<std::pair<engine::GameObject*, bool>> parts;
    for (const auto& part : templ->PartTheModelList)
        if (PartTheModel* p = part.Get()) parts.emplace_back(&p->GetGameObject(), p->GetGameObject().ActiveSelf());
    for (auto& [object, shown] : parts)
        object->SetActive(true);
    engine::SpriteRef picture = renderer->RenderPicture(templ->GetGameObject(), settings);
    for (auto& [object, shown] : parts)
        object->SetActive(shown);
    // With both pictures drawn the template has done its work until the model is opened, which
    // builds it again: sixteen models' marbles kept for nothing cost more than one rebuild.
    if (engine::Resources::IsLoaded(AssetName(type, !fullColour))) engine::Resources::Unload(path);
    return picture;
}

void TilePictures::Register() {
    for (int i = 0; i < kTypeModelCount; ++i)
        RegisterModel(static_cast<TypeModel>(i));
}

void TilePictures::RegisterModel(TypeModel type) {
    for (const bool full : {true, false})
        engine::Resources::RegisterAsset(AssetName(type, full), [type, full]() -> std::shared_ptr<void> {
            return std::const_pointer_cast<engine::Sprite>(Render(type, full));
        });
}

void PictureWarmup::Update() {
    if (engine::Renderer::Current() == nullptr || next_ >= kTypeModelCount * 2) {
        engine::GameObject::Destroy(this);
        return;
    }
    const auto type = static_cast<TypeModel>(next_ / 2);
    engine::Resources::LoadAsset<const engine::Sprite>(TilePictures::AssetName(type, next_ % 2 == 0));
    ++next_;
}

} // namespace mt
