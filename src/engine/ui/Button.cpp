// A button control: press state, tint and clicks from the pointer or by name.
#include "engine/ui/Button.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

bool Button::Click() {
    if (!interactable || !IsActiveAndEnabled()) return false;
    // A handler may add or remove handlers (or destroy the button): run a snapshot.
    const auto handlers = onClick_;
    const Handle<GameObject> object(&GetGameObject());
    for (const auto& handler : handlers) {
        // A failing handler ends that handler only: the click happened, the others still hear of
        // it, and the game goes on.
        try {
            handler();
        } catch (const std::exception& e) {
            Log::Error("A click handler of '{}' failed: {}", object ? object->Name() : std::string("?"), e.what());
        }
    }
    return true;
}

bool Button::Press(const std::string& objectName) {
    GameObject* object = GameObject::Find(objectName);
    Button* button = object != nullptr ? object->GetComponent<Button>() : nullptr;
    return button != nullptr && button->Click();
}

glm::vec4 Button::Tint() const {
    if (!interactable) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

void Button::OnPointerDown(const PointerEventData&) { pressed_ = interactable; }

std::unique_ptr<Component> Button::Clone() const {
    auto copy = std::make_unique<Button>(*this);
    copy->onClick_.clear();
    copy->pressed_ = false;
    return copy;
}

} // namespace engine
