// The game's look on the engine's UI kit: its soft palette and the pieces drawn with its own art.
#pragma once

#include "engine/render/Sprite.h"
#include "engine/ui/UiKit.h"
#include "screens/UiArt.h"

#include <glm/glm.hpp>

#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace engine

namespace mt {

class GameUi {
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
    // The screens' own soft colours.
    static constexpr glm::vec4 kSkyTop{0.80f, 0.90f, 1.00f, 1.0f};
    static constexpr glm::vec4 kSkyBottom{0.96f, 0.88f, 0.98f, 1.0f};
    static constexpr glm::vec4 kCard{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 kPale{0.93f, 0.94f, 0.97f, 1.0f};
    static constexpr glm::vec4 kTrack{0.86f, 0.88f, 0.93f, 1.0f};
    static constexpr glm::vec4 kMint{0.33f, 0.80f, 0.66f, 1.0f};
    static constexpr glm::vec4 kViolet{0.55f, 0.48f, 0.92f, 1.0f};

    // Dims everything behind the popup and swallows the presses that miss the panel.
    static engine::Image* Backdrop(engine::GameObject& parent);
    // A sliced rounded rectangle of that colour.
    static engine::Image* Panel(engine::GameObject& parent, const std::string& name, const engine::UiPlace& place,
                                glm::vec4 color);
    static engine::Text* Label(engine::GameObject& parent, const std::string& name, const engine::UiPlace& place,
                               const std::string& text, int fontSize, glm::vec4 color = kInk, bool bold = false);
    // A rounded button whose object carries the name, so scripts can press it; the label is white.
    static engine::Button* Button(engine::GameObject& parent, const std::string& name, const engine::UiPlace& place,
                                  const std::string& label, glm::vec4 color);
    // A round close button with a cross.
    static engine::Button* CloseButton(engine::GameObject& parent, const std::string& name, glm::vec2 position);
    // A coin picture with an amount beside it.
    static engine::Text* CoinAmount(engine::GameObject& parent, const std::string& name, const engine::UiPlace& place,
                                    const std::string& amount, int fontSize);
    // A round button with an icon on it; the object carries the name, for scripts.
    static engine::Button* IconButton(engine::GameObject& parent, const std::string& name, const engine::UiPlace& place,
                                      UiArt::Icon icon, glm::vec4 iconColor, glm::vec4 face = kCard);
    // A white pill with a coin and the balance on it; returns the balance label.
    static engine::Text* CoinPill(engine::GameObject& parent, const std::string& name, const engine::UiPlace& place);
    // A rounded bar: a pale track with a filled image over it, growing from the left.
    static engine::Image* Bar(engine::GameObject& parent, const std::string& name, const engine::UiPlace& place,
                              glm::vec4 fill);
};

} // namespace mt
