// Builders for object trees on the UI toolkit: places, plain nodes, layers, images, labels, buttons.
#pragma once

#include "engine/core/Handle.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"

#include <glm/glm.hpp>

#include <string>
#include <utility>

namespace engine {

class Canvas;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;

// Where an element goes in its parent: anchors as fractions of the parent, then an offset of the
// pivot and a size in reference pixels (the size adds to the anchors' span, as the rect does).
struct UiPlace {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{0.0f};

    static UiPlace Fill() { return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}}; }
    // Centred on the parent's centre, moved by position.
    static UiPlace At(glm::vec2 position, glm::vec2 size) { return {{0.5f, 0.5f}, {0.5f, 0.5f}, position, size}; }
};

class UiKit {
public:
    // A plain element with a rect transform; nullptr parent makes a root object.
    static GameObject* Node(Transform* parent, const std::string& name, const UiPlace& place, bool active = true);
    // The same as a template object: kept out of the scene, to be copied.
    static GameObject* TemplateNode(Transform* parent, const std::string& name, const UiPlace& place);
    // Puts the rect where the place says.
    static void Place(RectTransform& rect, const UiPlace& place);
    // Puts an overlay canvas (or, for a background, one drawn behind the scene that never takes
    // the pointer) on the object; higher orders draw on top.
    static Canvas* AddCanvas(GameObject& object, int sortingOrder, bool background = false);
    // A full-screen element with a canvas of its own, so it draws by its order whatever its place
    // among its siblings.
    static GameObject* Layer(Transform* parent, const std::string& name, int sortingOrder, bool active = true,
                             bool background = false);
    // A plain rectangle of one colour; it takes presses, so nothing behind it gets them.
    static Image* Rect(GameObject& parent, const std::string& name, const UiPlace& place, glm::vec4 color);
    // A picture kept in its own proportions that lets every press through.
    static Image* Icon(GameObject& parent, const std::string& name, const UiPlace& place, SpriteRef sprite,
                       glm::vec4 color = glm::vec4(1.0f));
    // A picture stretched over the parent's rectangle that lets every press through.
    static Image* Fill(GameObject& parent, const std::string& name, SpriteRef sprite,
                       glm::vec4 color = glm::vec4(1.0f));
    // Centred text that lets every press through.
    static Text* Label(GameObject& parent, const std::string& name, const UiPlace& place, const std::string& text,
                       int fontSize, glm::vec4 color, bool bold = false);
};

// Wires a button's click to a method of a component, called with the given arguments while the
// component lives: the click holds a handle, so one after the component is gone does nothing.
template <class T, class... Params, class... Args>
void Bind(Button* button, T* owner, void (T::*method)(Params...), Args... args) {
    if (button == nullptr) return;
    button->AddListener([self = Handle<T>(owner), method, args...] {
        if (T* live = self.Get()) (live->*method)(args...);
    });
}

template <class T, class... Params, class... Args>
void Bind(const Handle<Button>& button, T* owner, void (T::*method)(Params...), Args... args) {
    Bind(button.Get(), owner, method, std::move(args)...);
}

} // namespace engine
