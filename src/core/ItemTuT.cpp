// The close button of a tutorial popup.
#include "core/ItemTuT.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

namespace mt {

void ItemTuT::Awake() {
    engine::Button* button = BtnClose.Get();
    if (button == nullptr) return;
    engine::Handle<ItemTuT> self(this);
    button->AddListener([self] {
        if (!self) return;
        // The button sits three levels below the popup's own object.
        engine::Transform* popup = &self->GetTransform();
        for (int level = 0; level < 3 && popup != nullptr; ++level)
            popup = popup->Parent();
        if (popup != nullptr) popup->GetGameObject().SetActive(false);
    });
}

} // namespace mt
