// The start-up scene's objects.
#include "scenes/StartupScene.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "scenes/SoundLayout.h"
#include "scenes/TilePictures.h"
#include "scenes/WelcomeLayout.h"
#include "screens/PopupWellCome.h"

namespace mt {

void StartupScene::Build() {
    engine::GameObject* screen = WelcomeLayout::Build(nullptr, "PopupWellCome", 0, true);
    screen->AddComponent<PopupWellCome>()->_imgFillLoading = WelcomeLayout::LoadingBar(*screen);
    engine::GameObject::Create("PictureWarmup")->AddComponent<PictureWarmup>();
    // The music starts with the welcome screen and plays on through the game scene.
    SoundLayout::Ensure(true);
}

} // namespace mt
