// Places a control one way on portrait screens and another on landscape ones.
#pragma once

#include "engine/ui/UiKit.h"

#include "engine/scene/Component.h"

namespace mt {

// Applied to its object's rect transform whenever the window turns from one shape to the other.
class ShapePlace : public engine::Cloneable<ShapePlace> {
public:
    engine::UiPlace portrait;
    engine::UiPlace landscape;

    void LateUpdate() override;

private:
    int applied_ = -1; // 0 portrait, 1 landscape
};

} // namespace mt
