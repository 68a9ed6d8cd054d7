// An image on the UI: a tint colour and how much of it is filled (for radial and bar fills).
#pragma once

#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace engine {

class Image : public Cloneable<Image> {
public:
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount); // clamped to [0, 1]
    glm::vec4 Color() const { return color_; }
    void SetColor(glm::vec4 color) { color_ = color; }

private:
    float fillAmount_ = 1.0f;
    glm::vec4 color_{1.0f};
};

} // namespace engine
