// Small builders the popups lay themselves out with: layers, a dimmed backdrop, rounded panels, labels, buttons.
#pragma once

#include "engine/render/Sprite.h"

#include <glm/glm.hpp>

#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
} // namespace engine

namespace mt {

// Where an element goes in its parent: anchors as fractions of the parent, then an offset of the
// pivot and a size in reference pixels of the 720x1280 portrait canvas.
struct PopupPlace {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{0.0f};

    static PopupPlace Fill() { return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}}; }
    // Centred on the parent's centre, moved by position.
    static PopupPlace At(glm::vec2 position, glm::vec2 size) { return {{0.5f, 0.5f}, {0.5f, 0.5f}, position, size}; }
};

class PopupUi {
public:
    // Soft colours shared by every popup.
    static constexpr glm::vec4 kDim{0.06f, 0.07f, 0.13f, 0.62f};
    static constexpr glm::vec4 kPanel{1.0f, 0.98f, 0.95f, 1.0f};
    static constexpr glm::vec4 kInk{0.24f, 0.26f, 0.36f, 1.0f};
    static constexpr glm::vec4 kSoftInk{0.45f, 0.47f, 0.56f, 1.0f};
    static constexpr glm::vec4 kGreen{0.35f, 0.78f, 0.50f, 1.0f};
    static constexpr glm::vec4 kBlue{0.38f, 0.60f, 0.96f, 1.0f};
    static constexpr glm::vec4 kOrange{1.0f, 0.65f, 0.28f, 1.0f};
    static constexpr glm::vec4 kPink{0.96f, 0.47f, 0.58f, 1.0f};
    static constexpr glm::vec4 kGrey{0.72f, 0.74f, 0.80f, 1.0f};
    static constexpr glm::vec4 kGold{1.0f, 0.80f, 0.25f, 1.0f};
    static constexpr glm::vec4 kWhite{1.0f};

    // A plain element with a rect transform; nullptr parent makes a root object.
    static engine::GameObject* Node(engine::Transform* parent, const std::string& name, const PopupPlace& place,
                                    bool active = true);
    // A full-screen element with a canvas of its own, so the popup draws above the screens
    // whatever its place among its siblings; higher orders draw on top.
    static engine::GameObject* Layer(engine::Transform* parent, const std::string& name, int sortingOrder, bool active);
    // Dims everything behind the popup and swallows the presses that miss the panel.
    static engine::Image* Backdrop(engine::GameObject& parent);
    static engine::Image* Panel(engine::GameObject& parent, const std::string& name, const PopupPlace& place,
                                glm::vec4 color);
    static engine::Image* Icon(engine::GameObject& parent, const std::string& name, const PopupPlace& place,
                               engine::SpriteRef sprite, glm::vec4 color = kWhite);
    static engine::Text* Label(engine::GameObject& parent, const std::string& name, const PopupPlace& place,
                               const std::string& text, int fontSize, glm::vec4 color = kInk, bool bold = false);
    // A rounded button whose object carries the name, so scripts can press it; the label is white.
    static engine::Button* Button(engine::GameObject& parent, const std::string& name, const PopupPlace& place,
                                  const std::string& label, glm::vec4 color);
    // A round close button with a cross.
    static engine::Button* CloseButton(engine::GameObject& parent, const std::string& name, glm::vec2 position);
    // A coin picture with an amount beside it.
    static engine::Text* CoinAmount(engine::GameObject& parent, const std::string& name, const PopupPlace& place,
                                    const std::string& amount, int fontSize);
};

} // namespace mt
