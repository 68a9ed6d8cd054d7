// Image settings.
#include "engine/ui/Image.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

// Keeps the fill fraction in range and fits the element's size to its sprite.
void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

void Image::SetNativeSize() {
    RectTransform* rect = GetComponent<RectTransform>();
    // Without a rect transform or sprite, the size stays unchanged.
    if (rect == nullptr || !sprite_) return;
    rect->SetSizeDelta(sprite_->size);
}

} // namespace engine
