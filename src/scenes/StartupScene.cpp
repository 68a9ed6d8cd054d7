// The start-up scene.
#include "scenes/StartupScene.h"

#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "scenes/GameScene.h"
#include "scenes/SceneTemplates.h"

namespace mt {

void StartupScene::Build() {
    if (engine::GameObject* templ = engine::Resources::Load(SceneTemplates::kServices))
        engine::GameObject::Instantiate(*templ);
    engine::GameObject::Create("Startup")->AddComponent<StartupScene>();
}

void StartupScene::Start() { engine::World::Current().LoadScene(GameScene::kBuildIndex); }

} // namespace mt
