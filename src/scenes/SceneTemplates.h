// The templates the game scene spawns and instantiates: pivot marker, flying marble, tile.
#pragma once

namespace engine {
class GameObject;
}

namespace mt {

class SceneTemplates {
public:
    static constexpr const char* kMiddleToRotate = "MiddleToRotate";
    static constexpr const char* kFlyingMarble = "MarblesFillColor";
    static constexpr const char* kTile = "PrefabItemModel";

    // Registers every template above with the resources.
    static void Register();

    static engine::GameObject* MakeMiddleToRotate();
    // Flown at a local scale of 35 under its target marble, so its sphere and its contact
    // radius are thirty-fifths of the marble mesh's: it looks like the marble it colours and,
    // once landed, touches that marble's direct neighbours.
    static engine::GameObject* MakeFlyingMarble();
    static engine::GameObject* MakeTile();
};

} // namespace mt
