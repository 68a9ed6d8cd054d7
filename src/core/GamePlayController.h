// The colouring screen's controller: opens a model, chooses the part to colour, owns the input and fill flags.
#pragma once

#include "core/DataModel.h"
#include "core/DataPartChoose.h"
#include "core/DataPartTheModel.h"
#include "core/TypePart.h"
#include "engine/core/Handle.h"
#include "engine/input/IPointerHandler.h"
#include "engine/routine/Routine.h"
#include "util/Singleton.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Button;
class Camera;
class GameObject;
} // namespace engine

namespace mt {

class CameraFollow;
class ColoredMarbles;
class FindCenteroidPoint;
class ItemColorBucket;
class Marbles;
class ModelController;
class PartTheModel;
class PopupChooseModelController;
class PopupUIGamePlay;
class ProcessController;
class RotateWithMouse;

class GamePlayController : public Singleton<GamePlayController> {
public:
    // The hints (hidden) under the parent, in the play controller's hint fields. Nothing of them
    // takes a press.
    static void BuildHints(GamePlayController& gp, engine::GameObject& parent);

    static constexpr int kLaunchPoints = 3;
    static constexpr float kTimeDelay = 0.025f;
    static constexpr int kSortingOrder = 5;             // under the HUD
    static constexpr float kDefaultFieldOfView = 60.0f; // the view a reset and the win go back to
    // The bottom strip kept clear for the banner advertisement.
    static constexpr float kBannerSpace = 100.0f;
    static constexpr float kButtonsFromBottom = 500.0f; // just above the bucket row
    // Under labels and icons drawn straight on the background.
    static constexpr glm::vec4 kPlate{1.0f, 1.0f, 1.0f, 0.82f};

    // Fills the play controller's references with objects made under its own object (the
    // tutorial hints excepted: they are the HUD's, so they go with its controls).
    static void Build(GamePlayController& gp, engine::Camera& camera);

    static constexpr float kRayLength = 100.0f;
    static constexpr float kFlightSeconds = 0.5f;
    static constexpr int kLandingPauseMilliseconds = 300;
    static constexpr float kHandFillSeconds = 0.05f;
    static constexpr float kFlyingMarbleScale = 35.0f;

    // Scene references and settings.
    engine::Handle<mt::PopupChooseModelController> PopupChooseModelController;
    int mask = 1 << 3; // the marbles' layer
    engine::Handle<ModelController> model;
    engine::Handle<PopupUIGamePlay> UIGamePlay;
    engine::Handle<engine::GameObject> popupRVGold; // the reward popup's object
    engine::Handle<ItemColorBucket> itemColorBucketChoose;
    engine::Handle<ColoredMarbles> PrefabMarblesFillColor; // template of the flying marble
    engine::Handle<mt::RotateWithMouse> RotateWithMouse;
    engine::Handle<CameraFollow> _cameraFollow;
    engine::Handle<engine::GameObject> bloeckPanel;
    engine::Handle<ProcessController> Process;
    engine::Handle<mt::FindCenteroidPoint> FindCenteroidPoint;

    bool isVibration = true;
    bool isAutoFill = false;
    bool isPauseAutoFill = false;
    bool isPause = false;
    bool isLockButton = false;
    bool isTest = false;

    std::shared_ptr<DataPartChoose> dataPartChoose;
    glm::vec3 vecRotation{0.0f};
    engine::Handle<engine::GameObject> TransformParentModel;
    engine::Handle<engine::GameObject> transformModel;
    std::vector<engine::Handle<engine::GameObject>> ListPostion; // launch points of the flights
    int AmountGoldReceived = 0;
    int NumberMarblesInBucket = 0;
    engine::Handle<engine::Button> BtnScale;
    engine::Handle<engine::Button> BtnAutoFillTest;
    engine::Handle<engine::Button> BtnAutoFillTestOff;
    float timeDelay = 0.025f;
    engine::Handle<engine::GameObject> tut_Hand_Click;
    engine::Handle<engine::GameObject> tut_Hand_Rotate;
    engine::Handle<engine::GameObject> tut_Hand_Zoom;
    engine::Handle<engine::GameObject> tut_Rotate_To_Original_Position;
    engine::Handle<engine::GameObject> tut_Tips;
    engine::Handle<engine::GameObject> _panelRating; // the rating prompt's object
    int idPostionColorMaskInit = 0;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnApplicationFocus(bool focus) override;
    void OnApplicationQuit() override;

    // Opening a model and choosing its parts.
    // With takeTemplate the template itself becomes the model on show (see ObjectPool::SpawnTaking).
    void SetUpModel(const std::shared_ptr<DataModel>& dataModel, ModelController* _modelController,
                    int amountGoldReceived, bool takeTemplate = false);
    void SetPartChoose(int Index);
    void SetDataPartTheModel(TypePart typePart, const std::shared_ptr<DataPartTheModel>& dataPartTheModel);
    void SaveDataUser();
    void Lock();
    void UnLock();
    void OnDownClick(const engine::PointerEventData& evt);
    void OnUpClick(const engine::PointerEventData& evt);
    void OnClickFillColor();
    void UpdateAmountGoldReceived(int goldInPart);
    void OnClickBtnScaleDown();
    void ShoWLog();

    // Presses and the fill chain.
    void AutoFillColorMask();
    engine::Routine FillColorAuto(bool isClick);
    void InitMaskColor(Marbles* prefabMarbles);
    void BtnAutoFill();

    // Completion.
    engine::Routine DoneGame();
    void SetUpWinGame();
    void SetUpUIWinGame();

    // Tutorial hints.
    void ChageTuTRotate();
    void ChageTuTZoom();
    void ChageTuTRotateToOriginalPosition();
    void ChageTuTTips();
    void EndTuT();

    // The chosen part of the model on show, or nullptr.
    PartTheModel* ChosenPart() const;
    // Grows at every opening and every leaving of the screen, so a flight launched in one
    // opening knows, when it lands, whether the model it aimed at is still the one on show.
    std::uint64_t OpenSerial() const { return openSerial_; }
    // Flights launched and not yet landed.
    int FlightsInAir() const { return flightsInAir_; }
    // A pointer went down on the model: counting the flights its press launches starts again.
    void BeginPress() { pressLaunches_ = 0; }
    // Flights the current press launched at the marbles under the finger.
    int PressLaunches() const { return pressLaunches_; }

private:
    struct Flight;
    void WireButtons();
    void MovePostionInToModel();
    engine::GameObject* RaycastPointer() const;
    void Land(const std::shared_ptr<Flight>& flight);
    void ReturnFlyingMarble(const std::shared_ptr<Flight>& flight);
    void ShowLateLanding(const Flight& flight);
    static bool TutorialDone();
    bool HintShowing(const engine::Handle<engine::GameObject>& hint) const;
    void AskRatingPrompt();

    std::uint64_t openSerial_ = 0;
    int flightsInAir_ = 0;
    int pressLaunches_ = 0;
};

} // namespace mt
