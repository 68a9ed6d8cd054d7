// A material: the look given to a renderer (its name carries meaning for content, e.g. "M07").
#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace engine {

struct Material {
    std::string name;
    glm::vec4 color{1.0f};
    float gloss = 0.6f; // how shiny the surface reads under the renderer's light
};

using MaterialRef = std::shared_ptr<const Material>;

} // namespace engine
