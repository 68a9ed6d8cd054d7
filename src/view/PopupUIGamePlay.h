// The colouring screen's overlay: its buttons, the background colour, the win sequence and the launch-point
// bookkeeping.
#pragma once

#include "engine/core/Handle.h"
#include "engine/render/ParticleSystem.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

#include <vector>

namespace engine {
class Button;
class ColorPicker;
class GameObject;
class Image;
class Text;
} // namespace engine

namespace mt {

class ColorBucketController;
class FindHint;
class GamePlayController;
class InputController;
class PanelRating;
class RotateWithMouse;
class SettingController;
class ViewArea;
class scaleWithSlider;

// One instance, reached through the play controller's UIGamePlay. While the colour panel or the
// tips popup is open the pointer input is hidden and play is paused; the play controller's
// isLockButton silences all four buttons, click sound included.
class PopupUIGamePlay : public engine::Component {
public:
    static constexpr int kSortingOrder = 10; // over the colouring screen's canvas, under the popups
    static constexpr float kWinFxSeconds = 4.0f;

    // The HUD (hidden until a model is set up) with its buttons, background, bucket row, zoom
    // slider, settings, win group, tips popup and pointer surface. Returns the pointer input
    // through `input`.
    static PopupUIGamePlay* Build(GamePlayController& gp, RotateWithMouse& rotate, mt::InputController*& input);

    static constexpr float kWinGroupDelaySeconds = 4.5f;

    engine::Handle<engine::ColorPicker> picker;         // its object is the colour panel
    engine::Handle<engine::GameObject> InputController; // the pointer surface's object
    engine::Handle<ColorBucketController> colorBucketController;
    engine::Handle<GamePlayController> gamePlayController;
    engine::Handle<engine::ParticleSystem> fxWin;
    engine::Handle<engine::ParticleSystem> fxWin2;
    engine::Handle<engine::Text> txtMoney;
    engine::Handle<engine::Text> txtMoneyUser; // the balance on show
    std::vector<glm::vec3> listVec3;           // where the launch points stood before they went into the model
    engine::Handle<engine::Button> BtnBack;
    engine::Handle<engine::Button> BtnHome;
    engine::Handle<engine::Button> BtnColorBg;
    engine::Handle<engine::Button> BtnTips;
    engine::Handle<engine::GameObject> popupTuT;
    engine::Handle<scaleWithSlider> ScaleWithSlider;
    engine::Handle<engine::GameObject> GroupShowWin;
    engine::Handle<engine::GameObject> GroupUIPlay;
    engine::Handle<engine::Image> imgBG;
    engine::Handle<engine::Image> imgBg2;
    engine::Handle<engine::Image> imgPrevew;
    engine::Handle<PanelRating> _panelRating;
    engine::Handle<mt::SettingController> SettingController;
    engine::Handle<mt::ViewArea> ViewArea; // the screen space the HUD leaves for the model
    engine::Handle<FindHint> findHint;     // its find button goes with the reset button
    bool isMussic = true;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    void SetUpUIBG(bool isFirst);
    void SetUpResset();
    void HidePopupTuT();
    void ShowUIWin(bool isSate);
    void ShowPopupRVGold();
    void OnClickBtnBack();
    void BtnChageColorBg();
    void SetPostionDefautParentMask(const std::vector<engine::Handle<engine::GameObject>>& ListPostion);
    void UIShow(bool isState);
    // Shows the stored gold balance (none stored reads as 0).
    void UpdateTxtMoeney();

private:
    engine::Routine ShowUIGroupWin();
    bool ButtonsLocked() const;
    void PauseForPanel();
    void ShowResetView(bool shown);
    void ShowInput(bool shown);

    bool rewardShowing_ = false; // the reward popup was open last frame
};

} // namespace mt
