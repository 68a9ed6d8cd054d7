// One graphic of the UI as it is laid out this frame: where on screen, how tinted, whether it takes the pointer.
#pragma once

#include "engine/ui/UIRect.h"

#include <glm/vec4.hpp>

namespace engine {

class Graphic;

struct UIDrawItem {
    Graphic* graphic = nullptr;
    UIRect rect;             // screen pixels from the bottom left, after every scale on the way down
    float scale = 1.0f;      // screen pixels per reference pixel here (font sizes, slicing borders)
    glm::vec4 color{1.0f};   // the graphic's colour times its button tint and the faded alpha above it
    bool background = false; // on a background canvas: drawn behind the 3D scene
    bool raycast = false;    // the pointer can hit it
};

} // namespace engine
