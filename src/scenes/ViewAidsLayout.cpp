// Building the reading aids' object and wiring it to the play controller and the bucket row.
#include "scenes/ViewAidsLayout.h"

#include "core/GamePlayController.h"
#include "engine/scene/GameObject.h"
#include "view/ColourBlindAid.h"
#include "view/MarbleNumbers.h"
#include "view/PopupUIGamePlay.h"

namespace mt {

void ViewAidsLayout::Build(GamePlayController& gp, PopupUIGamePlay& hud) {
    engine::GameObject* object = engine::GameObject::Create("ViewAids", &gp.GetTransform());
    auto* numbers = object->AddComponent<MarbleNumbers>();
    numbers->gamePlayController = &gp;
    auto* colours = object->AddComponent<ColourBlindAid>();
    colours->gamePlayController = &gp;
    colours->bucketRow = hud.colorBucketController;
}

} // namespace mt
