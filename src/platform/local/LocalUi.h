// Small builders for the local services' own screens (ads, review sheet, toast) on the UI toolkit.
#pragma once

#include <glm/glm.hpp>

#include <functional>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace engine

namespace platform {

// Where an element goes in its parent: anchors as fractions of the parent, then an offset and a
// size in reference pixels (the size adds to the anchors' span, as the toolkit's rect does).
struct UiPlace {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{0.0f};

    static UiPlace Fill() { return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}}; }
};

class LocalUi {
public:
    // A root object with an overlay canvas above the game's own, kept across scene loads: a
    // service's screen belongs to the service, not to the scene that was showing.
    static engine::GameObject* Screen(const std::string& name, int sortingOrder);
    static engine::Image* Panel(engine::GameObject& parent, const std::string& name, const UiPlace& place,
                                glm::vec4 color);
    static engine::Text* Label(engine::GameObject& parent, const std::string& name, const UiPlace& place,
                               const std::string& text, int fontSize);
    // The button's object carries the given name, so scripts and tests can press it by name.
    static engine::Button* Button(engine::GameObject& parent, const std::string& name, const UiPlace& place,
                                  const std::string& label, std::function<void()> onClick);
};

} // namespace platform
