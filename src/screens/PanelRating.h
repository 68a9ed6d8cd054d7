// The rating prompt: one to five stars; five go to the store's review, fewer to a feedback step.
#pragma once

#include "engine/core/Handle.h"
#include "engine/render/Sprite.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {
class Button;
class GameObject;
class Transform;
} // namespace engine

namespace mt {

class GamePlayController;

// While it is open the colouring, the auto-fill and the rotation stay paused, even when a
// model's set-up unlocks the input meanwhile. A win leads to one reward popup at most: rating
// with one to four stars opens it when the model on show is done, and closing opens it only
// if that has not happened yet.
class PanelRating : public engine::Component {
public:
    static constexpr const char* kIsShowRate = "IS_SHOW_RATE";
    static constexpr float kStarStepSeconds = 0.1f;

    engine::Handle<engine::GameObject> _step1;
    engine::Handle<engine::GameObject> _step2;
    std::vector<engine::Handle<engine::Button>> _btnArray; // index 0 is one star
    engine::SpriteRef _goldStar;
    engine::SpriteRef _silverStar;
    engine::Handle<engine::Button> _btnRate;
    engine::Handle<engine::Button> _btnLater;
    engine::Handle<engine::Button> _btnNever;
    engine::Handle<engine::Button> _btnNoThanks;
    engine::Handle<engine::Button> _btnGiveFeedback;
    engine::Handle<GamePlayController> gamePlayController;
    int _rateCount = 0;

    void Start() override;
    void Update() override;

    bool CheckShow();
    void Hide();
    void RateForUs(int rateCount);

    // The prompt on a layer of its own under the canvas, hidden.
    static PanelRating* Build(engine::Transform* canvas);

private:
    GamePlayController* Play() const;
    void Pause(bool paused) const;
    void ResetSteps();
    engine::Routine LightStars(int count);
    engine::Routine RateRoutine(int rateCount);
    void StartStoreReview() const;
    static void StoreAnswered();
    void Answer();
    bool ModelDone() const;
    void OfferReward();

    bool rewardOffered_ = false;
};

} // namespace mt
