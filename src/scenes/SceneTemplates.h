// The templates the game scene spawns and instantiates: pivot marker, flying marble, tile, services.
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
    static constexpr const char* kServices = "Services";

    // Registers every template above with the resources.
    static void Register();

    static engine::GameObject* MakeMiddleToRotate();
    // Drawn at the launch points' scale of 35, so its sphere and its contact radius are given
    // in thirty-fifths of the marble mesh's: it looks like a marble and, once landed, touches
    // its direct neighbours.
    static engine::GameObject* MakeFlyingMarble();
    static engine::GameObject* MakeTile();
    static engine::GameObject* MakeServices();
};

} // namespace mt
