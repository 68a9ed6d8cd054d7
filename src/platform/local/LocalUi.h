// The local services' own look (ads, review sheet, toast) on the engine's UI kit.
#pragma once

#include "engine/ui/UiKit.h"

#include <glm/glm.hpp>

#include <functional>
#include <string>

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine

namespace platform {

class LocalUi {
public:
    // A root object with an overlay canvas above the game's own, kept across scene loads: a
    // service's screen belongs to the service, not to the scene that was showing.
    static engine::GameObject* Screen(const std::string& name, int sortingOrder);
    // White text.
    static engine::Text* Label(engine::GameObject& parent, const std::string& name, const engine::UiPlace& place,
                               const std::string& text, int fontSize);
    // The button's object carries the given name, so scripts and tests can press it by name.
    static engine::Button* Button(engine::GameObject& parent, const std::string& name, const engine::UiPlace& place,
                                  const std::string& label, std::function<void()> onClick);
};

} // namespace platform
