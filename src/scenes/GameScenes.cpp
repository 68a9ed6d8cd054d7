// Registration of the scenes, templates and catalogue.
#include "scenes/GameScenes.h"

#include "catalogue/CatalogueContent.h"
#include "catalogue/TilePictures.h"
#include "engine/scene/World.h"
#include "scenes/GameScene.h"
#include "scenes/SceneTemplates.h"
#include "scenes/StartupScene.h"
#include "services/ServicesTemplate.h"

namespace mt {

// Registers the catalogue, templates and scenes that the world loads by path or build index;
// RegisterGameScenes calls RegisterCatalogue as one of its steps.
void RegisterCatalogue() { CatalogueContent::RegisterCatalogue(CatalogueContent::FindContentDir(nullptr)); }

void RegisterGameScenes(engine::World& world) {
    SceneTemplates::Register();
    TilePictures::Register();
    ServicesTemplate::Register();
    RegisterCatalogue();
    // Only the builders are stored here; each runs when its scene loads, by which time the
    // templates above are registered.
    world.RegisterScene(StartupScene::kBuildIndex, "Loading", [] { StartupScene::Build(); });
    world.RegisterScene(GameScene::kBuildIndex, "GamePlay", [] { GameScene::Build(); });
}

} // namespace mt
