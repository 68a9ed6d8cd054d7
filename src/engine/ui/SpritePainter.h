// Painting generated pictures into sprites: a colour for every point, edges smoothed by supersampling.
#pragma once

#include "engine/render/Sprite.h"

#include <glm/glm.hpp>

#include <functional>
#include <vector>

namespace engine {

class SpritePainter {
public:
    // Premultiplied colour of a point of the picture, given in pixels from the top left (y down).
    using Shader = std::function<glm::vec4(glm::vec2)>;

    // Each pixel averages a 4x4 grid of samples, which smooths every edge without distance maths;
    // the mean is stored straight (not premultiplied), white where nothing covers the pixel.
    static SpriteRef Paint(int width, int height, const char* name, const Shader& shader);

    // Distance from p to the segment from a to b.
    static float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b);
    // Inside a polygon, convex or not, by the even-odd rule.
    static bool Inside(const std::vector<glm::vec2>& polygon, glm::vec2 p);
    // The ten corners of a five-pointed star, the first point straight up.
    static std::vector<glm::vec2> StarPoints(glm::vec2 centre, float outer, float inner);
};

} // namespace engine
