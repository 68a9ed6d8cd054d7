// The close button of a tutorial popup: it hides the whole popup the button sits in.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
}

namespace mt {

class ItemTuT : public engine::Cloneable<ItemTuT> {
public:
    engine::Handle<engine::Button> BtnClose;

    void Awake() override;
    void OnCloned(const engine::CloneMap& map) override { BtnClose = map.Remap(BtnClose); }
};

} // namespace mt
