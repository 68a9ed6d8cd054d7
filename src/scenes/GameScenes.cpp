// Registration of the scenes, templates and catalogue.
#include "scenes/GameScenes.h"

#include "engine/scene/World.h"
#include "scenes/FixtureCatalogue.h"
#include "scenes/GameScene.h"
#include "scenes/SceneTemplates.h"
#include "scenes/StartupScene.h"

namespace mt {

void RegisterCatalogue() { FixtureCatalogue::Register(); }

void RegisterGameScenes(engine::World& world) {
    SceneTemplates::Register();
    RegisterCatalogue();
    world.RegisterScene(StartupScene::kBuildIndex, "Loading", [] { StartupScene::Build(); });
    world.RegisterScene(GameScene::kBuildIndex, "GamePlay", [] { GameScene::Build(); });
}

} // namespace mt
