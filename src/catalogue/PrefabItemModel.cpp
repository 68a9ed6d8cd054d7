// One tile of the selection screen: its pictures and the references its copies remap.
#include "catalogue/PrefabItemModel.h"

#include "catalogue/ProcessController.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <glm/glm.hpp>

#include <cctype>
#include <cmath>

namespace mt {

namespace {

// A pastel of the model's own hue (spread by the golden angle), pale for the uncoloured
// stand-in and stronger for the coloured one.
glm::vec4 StandInColor(TypeModel type, bool coloured) {
    const float hue = std::fmod(static_cast<float>(type) * 0.382f, 1.0f);
    const glm::vec3 wheel = glm::clamp(
        glm::abs(glm::fract(glm::vec3(hue) + glm::vec3(1.0f, 2.0f / 3.0f, 1.0f / 3.0f)) * 6.0f - 3.0f) - 1.0f, 0.0f,
        1.0f);
    const float saturation = coloured ? 0.45f : 0.12f;
    return {glm::mix(glm::vec3(1.0f), wheel, saturation) * 0.97f, 1.0f};
}

// "Siren_Head" reads "Siren Head", "MyHouse" reads "My House".
std::string DisplayName(TypeModel type) {
    const std::string name = TypeModelName(type);
    std::string shown;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '_') {
            shown += ' ';
            continue;
        }
        if (i > 0 && std::isupper(static_cast<unsigned char>(c)) &&
            std::islower(static_cast<unsigned char>(name[i - 1])))
            shown += ' ';
        shown += c;
    }
    return shown;
}

void Show(engine::Image& image, const std::string& path, glm::vec4 standIn) {
    // Pictures are drawn by the renderer: without one there is none to ask for.
    engine::SpriteRef sprite =
        engine::Renderer::Current() ? engine::Resources::LoadAsset<const engine::Sprite>(path) : nullptr;
    image.SetColor(sprite ? glm::vec4(1.0f) : standIn);
    image.SetSprite(std::move(sprite));
    if (image.GetSprite()) image.SetNativeSize();
}

} // namespace

void PrefabItemModel::SetUpPictures(TypeModel type, const AssetModel& asset) {
    if (engine::Image* plain = ImgIconDefault.Get()) Show(*plain, asset.SpriteModelDefault, StandInColor(type, false));
    if (engine::Image* icon = ImgIcon.Get()) {
        Show(*icon, asset.SpriteModelFullColor, StandInColor(type, true));
        icon->SetType(engine::Image::Type::Filled);
        icon->SetFillAmount(0.0f);
    }
    if (engine::Text* name = TxtName.Get()) name->SetText(DisplayName(type));
}

void PrefabItemModel::OnCloned(const engine::CloneMap& map) {
    ProcessController = map.Remap(ProcessController);
    TxtName = map.Remap(TxtName);
    Button = map.Remap(Button);
    ImgLock = map.Remap(ImgLock);
    ImgIconDefault = map.Remap(ImgIconDefault);
    ImgIcon = map.Remap(ImgIcon);
}

} // namespace mt
