// An image on the UI: a tinted sprite, stretched, nine-sliced or partly filled (bars, radial timers).
#pragma once

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

#include <glm/glm.hpp>

namespace engine {

class Image : public Cloneable<Image, Graphic> {
public:
    enum class Type { Simple, Sliced, Filled };
    // Filled images show fillAmount of the sprite, growing from the fill origin: Horizontal from
    // the left (origin 0) or right (1), Vertical from the bottom (0) or top (1), Radial360 around
    // the centre starting at the bottom (0), right (1), top (2) or left (3).
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount); // clamped to [0, 1]

    const SpriteRef& GetSprite() const { return sprite_; }
    void SetSprite(SpriteRef sprite) { sprite_ = std::move(sprite); }
    Type GetType() const { return type_; }
    void SetType(Type type) { type_ = type; }
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    int FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
    // Keeps the sprite's proportions inside the rectangle (Simple and Filled images).
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool preserve) { preserveAspect_ = preserve; }
    // Sizes the object's rect transform to the sprite's own size.
    void SetNativeSize();

private:
    float fillAmount_ = 1.0f;
    SpriteRef sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

} // namespace engine
