// One tile of the selection screen: the model's pictures, its progress bar and its tap target.
#pragma once

#include "catalogue/DataConfig.h"
#include "core/TypeModel.h"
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
    engine::Handle<engine::Image> ImgIconDefault; // uncoloured picture
    engine::Handle<engine::Image> ImgIcon;        // full-colour picture, filled by the progress
    float progressPercentageOfAPart = 0.0f;

    // Puts the model's picture pair on the tile, each at its native size, the full-colour one
    // with an empty fill, and its name under them. A picture that cannot be had (no renderer,
    // as headless) leaves a soft colour of the model's own in its place.
    void SetUpPictures(TypeModel type, const AssetModel& asset);

    void OnCloned(const engine::CloneMap& map) override;
};

} // namespace mt
