// What the screen builders add to the popups' building blocks: canvases, icon buttons, full-screen pictures.
#pragma once

#include "scenes/UiArt.h"
#include "screens/PopupUi.h"

#include <glm/glm.hpp>

#include <string>

namespace engine {
class Button;
class Canvas;
class GameObject;
class Image;
class Text;
class Transform;
} // namespace engine

namespace mt {

class UiKit {
public:
    // The screens' own soft colours, next to the popups' (PopupUi).
    static constexpr glm::vec4 kSkyTop{0.80f, 0.90f, 1.00f, 1.0f};
    static constexpr glm::vec4 kSkyBottom{0.96f, 0.88f, 0.98f, 1.0f};
    static constexpr glm::vec4 kCard{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 kPale{0.93f, 0.94f, 0.97f, 1.0f};
    static constexpr glm::vec4 kTrack{0.86f, 0.88f, 0.93f, 1.0f};
    static constexpr glm::vec4 kMint{0.33f, 0.80f, 0.66f, 1.0f};
    static constexpr glm::vec4 kViolet{0.55f, 0.48f, 0.92f, 1.0f};

    // A full-screen object with a canvas of its own. Background canvases draw behind the model
    // and never take the pointer.
    static engine::GameObject* Canvas(engine::Transform* parent, const std::string& name, int sortingOrder,
                                      bool active = true, bool background = false);
    // A picture stretched over the parent's rectangle that lets every press through.
    static engine::Image* Fill(engine::GameObject& parent, const std::string& name, engine::SpriteRef sprite,
                               glm::vec4 color = glm::vec4(1.0f));
    // A round button with an icon on it; the object carries the name, for scripts.
    static engine::Button* IconButton(engine::GameObject& parent, const std::string& name, const PopupPlace& place,
                                      UiArt::Icon icon, glm::vec4 iconColor, glm::vec4 face = kCard);
    // A white pill with a coin and the balance on it; returns the balance label.
    static engine::Text* CoinPill(engine::GameObject& parent, const std::string& name, const PopupPlace& place);
    // A rounded bar: a pale track with a filled image over it, growing from the left.
    static engine::Image* Bar(engine::GameObject& parent, const std::string& name, const PopupPlace& place,
                              glm::vec4 fill);
};

} // namespace mt
