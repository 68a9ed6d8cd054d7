// Building the find hint: its object, its button and the edges of the free area.
#include "view/FindHint.h"

#include "catalogue/ProcessController.h"
#include "core/ColorBucketController.h"
#include "core/GamePlayController.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/GameUi.h"
#include "screens/SettingController.h"
#include "view/PopupUIGamePlay.h"
#include "widgets/ShapePlace.h"

namespace mt {

namespace {

// Assembles the find hint in one call: a child object of the play controller is created inactive,
// its component collects references from the controller and the HUD, and only then is it switched
// on. The button takes its place from the reset-view button, so without that one the hint has no
// button. Each HUD piece is null-checked on its own, and an absent one simply adds no edge to the
// free area.
constexpr glm::vec2 kButton{96.0f, 96.0f};

engine::UiPlace AboveReset(const engine::UiPlace& reset) {
    // Anchors are kept and only y changes: a reset button at y 200 puts this one at y 316, so both
    // follow the same screen corner or edge.
    return {reset.anchorMin, reset.anchorMax, reset.position + glm::vec2(0.0f, FindHint::kAboveReset), kButton};
}

// The reset button must already stand under a parent, which serves as the canvas, and carry a
// RectTransform; neither is checked here.
engine::Button* BuildButton(const engine::Button& reset) {
    engine::GameObject& canvas = reset.GetTransform().Parent()->GetGameObject();
    const engine::RectTransform* place = reset.GetGameObject().GetComponent<engine::RectTransform>();
    const engine::UiPlace at{place->AnchorMin(), place->AnchorMax(), place->AnchoredPosition(), kButton};
    engine::Button* find = GameUi::IconButton(canvas, FindHint::kButtonName, AboveReset(at), UiArt::Icon::Find,
                                              GameUi::kWhite, GameUi::kOrange);
    // The reset button moves with the window's shape; the find button stays above it.
    if (const ShapePlace* resetShape = reset.GetGameObject().GetComponent<ShapePlace>()) {
        auto* shape = find->GetGameObject().AddComponent<ShapePlace>();
        shape->portrait = AboveReset(resetShape->portrait);
        shape->landscape = AboveReset(resetShape->landscape);
    }
    return find;
}

} // namespace

FindHint* FindHint::Build(GamePlayController& gp, PopupUIGamePlay& hud) {
    // Made inactive so the hint wakes with its references set.
    engine::GameObject* object = engine::GameObject::Create("FindHint", &gp.GetTransform());
    object->SetActive(false);
    auto* hint = object->AddComponent<FindHint>();
    hint->gamePlayController = &gp;
    if (const engine::Button* reset = gp.BtnScale.Get()) hint->BtnFind = BuildButton(*reset);
    for (const engine::Button* button : {hud.BtnBack.Get(), hud.BtnTips.Get(), hud.BtnColorBg.Get()})
        if (button != nullptr) hint->topBar.emplace_back(&button->GetGameObject());
    if (const engine::Text* coins = hud.txtMoneyUser.Get()) hint->topBar.emplace_back(&coins->GetGameObject());
    if (const SettingController* settings = hud.SettingController.Get())
        hint->topBar.emplace_back(&settings->GetGameObject());
    if (const ProcessController* bar = gp.Process.Get()) hint->topBar.emplace_back(&bar->GetGameObject());
    if (const ColorBucketController* row = hud.colorBucketController.Get()) hint->bucketRow = &row->GetGameObject();
    // Set before the object is activated, so the HUD already knows the hint when it wakes.
    hud.findHint = hint;
    object->SetActive(true);
    return hint;
}

} // namespace mt
