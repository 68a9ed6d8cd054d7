// Painting generated pictures into sprites: a colour for every point, edges smoothed by supersampling.
#pragma once

#include "engine/render/Sprite.h"

#include <glm/glm.hpp>

#include <functional>

namespace engine {

class SpritePainter {
public:
    // Premultiplied colour of a point of the picture, given in pixels from the top left (y down).
    using Shader = std::function<glm::vec4(glm::vec2)>;

    // Each pixel averages a 4x4 grid of samples, which smooths every edge without distance maths;
    // the mean is stored straight (not premultiplied), white where nothing covers the pixel.
    static SpriteRef Paint(int width, int height, const char* name, const Shader& shader);
};

} // namespace engine
