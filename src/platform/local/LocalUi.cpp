// Building the local services' screens on the engine's UI kit.
#include "platform/local/LocalUi.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace platform {

namespace {
constexpr glm::vec4 kButtonFace{0.25f, 0.45f, 0.85f, 1.0f};
constexpr int kButtonFont = 28;
} // namespace

engine::GameObject* LocalUi::Screen(const std::string& name, int sortingOrder) {
    engine::GameObject* root = engine::GameObject::Create(name);
    engine::UiKit::AddCanvas(*root, sortingOrder);
    engine::GameObject::DontDestroyOnLoad(root);
    return root;
}

engine::Text* LocalUi::Label(engine::GameObject& parent, const std::string& name, const engine::UiPlace& place,
                             const std::string& text, int fontSize) {
    return engine::UiKit::Label(parent, name, place, text, fontSize, glm::vec4(1.0f));
}

engine::Button* LocalUi::Button(engine::GameObject& parent, const std::string& name, const engine::UiPlace& place,
                                const std::string& label, std::function<void()> onClick) {
    engine::Image* face = engine::UiKit::Rect(parent, name, place, kButtonFace);
    auto* button = face->GetGameObject().AddComponent<engine::Button>();
    button->AddListener(std::move(onClick));
    Label(face->GetGameObject(), name + "Label", engine::UiPlace::Fill(), label, kButtonFont);
    return button;
}

} // namespace platform
