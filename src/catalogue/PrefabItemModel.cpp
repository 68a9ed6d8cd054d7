// One tile of the selection screen.
#include "catalogue/PrefabItemModel.h"

#include "catalogue/ProcessController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace mt {

void PrefabItemModel::OnCloned(const engine::CloneMap& map) {
    ProcessController = map.Remap(ProcessController);
    TxtName = map.Remap(TxtName);
    Button = map.Remap(Button);
    ImgLock = map.Remap(ImgLock);
    ImgIconDefault = map.Remap(ImgIconDefault);
    ImgIcon = map.Remap(ImgIcon);
}

} // namespace mt
