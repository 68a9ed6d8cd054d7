// Receiving a player's model file.
#include "scenes/OwnModelArrival.h"

#include "catalogue/OwnModelLibrary.h"
#include "catalogue/PopupChooseModelController.h"
#include "engine/core/Log.h"
#include "platform/OsBridge.h"
#include "scenes/GameScene.h"

namespace mt {

// True means the file has an entry in the library, even if this call did not add it. False means
// Import gave no entry.
bool OwnModelArrival::Receive(const std::filesystem::path& file) {
    const OwnModelLibrary::AddResult result = OwnModelLibrary::Import(file);
    if (result.entry == nullptr) engine::Log::Error("My models: {}; nothing was added", result.message);
    else engine::Log::Info("My models: {}", result.message);
    if (platform::OsBridge* os = platform::OsBridge::Current())
        os->ShowToast(result.entry ? result.message : result.message + "; nothing was added");
    // An entry can come back without being added; the menu is then left alone, and also when no
    // scene or menu exists.
    if (result.added) {
        const GameScene* scene = GameScene::Current();
        if (PopupChooseModelController* menu = scene ? scene->menu.Get() : nullptr)
            menu->AddOwnModel(result.entry->type);
    }
    return result.entry != nullptr;
}

} // namespace mt
