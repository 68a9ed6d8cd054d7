// One tile of the selection screen: the model's pictures, its progress bar and its tap target.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

namespace mt {

class ProcessController;

class PrefabItemModel : public engine::Cloneable<PrefabItemModel> {
public:
    engine::Handle<mt::ProcessController> ProcessController;
    engine::Handle<engine::Text> TxtName;
    engine::Handle<engine::Button> Button;
    engine::Handle<engine::Image> ImgLock;
    engine::Handle<engine::Image> ImgIconDefault;
    engine::Handle<engine::Image> ImgIcon; // full-colour picture, filled by the progress
    float progressPercentageOfAPart = 0.0f;

    void OnCloned(const engine::CloneMap& map) override;
};

} // namespace mt
