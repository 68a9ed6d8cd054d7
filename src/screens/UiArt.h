// Generated artwork of the screens: button icons, tutorial hands, the lock badge and soft backgrounds.
#pragma once

#include "engine/render/Sprite.h"

#include <glm/vec4.hpp>

namespace mt {

// Each picture is painted once per run into a small texture and shared from then on, so the
// screens need no image files. Icons are white on a clear ground and take the image's tint;
// the hand keeps its own colours so it reads on any model.
class UiArt {
public:
    enum class Icon { Back, Home, Palette, Bulb, Reset, Wand, Stop, Plus, Minus, Lock, Play, Find };

    static engine::SpriteRef IconSprite(Icon icon);
    // A pointing hand, finger up, with a dark outline.
    static engine::SpriteRef Hand();
    // Rings that grow out of a tap.
    static engine::SpriteRef Ripple();
    // A vertical gradient from top to bottom, stretched over whatever it fills.
    static engine::SpriteRef Gradient(glm::vec4 top, glm::vec4 bottom);
    // A white pill of that size in pixels (a bar's fill): stretched only as far as it was drawn.
    static engine::SpriteRef Pill(int width, int height);
    // A sliced rounded rectangle with a soft shadow under it: tiles and round buttons.
    static engine::SpriteRef Card();
};

} // namespace mt
