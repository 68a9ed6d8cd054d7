// What the program registers before its first frame: the scenes, the templates and the catalogue.
#pragma once

namespace engine {
class World;
}

namespace mt {

// Registers the start-up scene (build index 0) and the game scene (build index 1) with the
// world, and the templates and catalogue they load. Load scene 0 afterwards to start the game.
void RegisterGameScenes(engine::World& world);

// The catalogue the game offers: the palette and models of the content folder.
void RegisterCatalogue();

} // namespace mt
