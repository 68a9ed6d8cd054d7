// The colouring screen's overlay: its leave buttons, the win group and effects, and the launch-point bookkeeping.
#pragma once

#include "engine/core/Handle.h"
#include "engine/render/ParticleSystem.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

#include <vector>

namespace engine {
class Button;
class GameObject;
} // namespace engine

namespace mt {

class ColorBucketController;
class GamePlayController;

class PopupUIGamePlay : public engine::Component {
public:
    static constexpr float kWinGroupDelaySeconds = 4.5f;

    engine::Handle<engine::GameObject> InputController; // the pointer surface's object
    engine::Handle<ColorBucketController> colorBucketController;
    engine::Handle<GamePlayController> gamePlayController;
    engine::Handle<engine::ParticleSystem> fxWin;
    engine::Handle<engine::ParticleSystem> fxWin2;
    std::vector<glm::vec3> listVec3; // where the launch points stood before they went into the model
    engine::Handle<engine::Button> BtnBack;
    engine::Handle<engine::Button> BtnHome;
    engine::Handle<engine::GameObject> popupTuT;
    engine::Handle<engine::GameObject> GroupShowWin;
    engine::Handle<engine::GameObject> GroupUIPlay;
    engine::Handle<engine::GameObject> _panelRating; // the rating prompt's object

    void Awake() override;
    void OnDisable() override;

    void ShowUIWin(bool isSate);
    void ShowPopupRVGold();
    void OnClickBtnBack();
    void SetPostionDefautParentMask(const std::vector<engine::Handle<engine::GameObject>>& ListPostion);
    void UIShow(bool isState);

private:
    engine::Routine ShowUIGroupWin();
};

} // namespace mt
