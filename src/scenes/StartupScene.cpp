// The start-up scene's objects.
#include "scenes/StartupScene.h"

#include "audio/SoundController.h"
#include "catalogue/TilePictures.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "screens/PopupWellCome.h"

namespace mt {

void StartupScene::Build() {
    engine::GameObject* screen = PopupWellCome::Build(nullptr, "PopupWellCome", 0, true);
    screen->AddComponent<PopupWellCome>()->_imgFillLoading = PopupWellCome::LoadingBar(*screen);
    engine::GameObject::Create("PictureWarmup")->AddComponent<PictureWarmup>();
    // The music starts with the welcome screen and plays on through the game scene.
    SoundController::Ensure(true);
}

} // namespace mt
