// Choosing a control's place by the window's shape.
#include "widgets/ShapePlace.h"

#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

namespace mt {

void ShapePlace::LateUpdate() {
    const int wide = engine::Input::ScreenWidth() > engine::Input::ScreenHeight() ? 1 : 0;
    if (wide == applied_) return;
    auto* rect = GetComponent<engine::RectTransform>();
    if (rect == nullptr) return;
    applied_ = wide;
    engine::UiKit::Place(*rect, wide ? landscape : portrait);
}

} // namespace mt
