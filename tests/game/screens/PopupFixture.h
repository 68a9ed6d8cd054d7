// A run of the services with the popups' collaborators: sound, a play controller with its HUD and model, a canvas.
#pragma once

#include "game/services/ServicesFixture.h"
#include "platform/StoreReviewService.h"

namespace engine {
class AudioSource;
class GameObject;
class Transform;
} // namespace engine

namespace mt {
class ModelController;
class PopupUIGamePlay;
class RotateWithMouse;
class SoundController;
} // namespace mt

namespace mttest {

// Counts review requests and grants none, so the review routine ends at once.
class CountingStoreReview : public platform::StoreReviewService {
public:
    void RequestReviewFlow(std::function<void(std::optional<platform::ReviewFlow>)> done) override {
        ++requests;
        done(std::nullopt);
    }
    void LaunchReviewFlow(const platform::ReviewFlow&, std::function<void(bool)> done) override { done(false); }
    int requests = 0;
};

class PopupFixture : public ServicesFixture {
protected:
    PopupFixture();
    ~PopupFixture() override;

    // What the popups act on: built after the services, as the game scene would hold them.
    engine::Transform* Canvas() const;
    mt::GamePlayController& Play() const { return *play; }
    mt::PopupUIGamePlay& Hud() const { return *hud; }
    engine::GameObject& Input() const { return *input; }

    // Effects started on the sound controller's source: every button plays the click.
    int Clicks() const;
    int InterstitialRequests() const;
    int RewardedRequests() const;
    // The player watches the rewarded ad on screen to its end.
    void WatchRewarded();
    int Stored(const std::string& key) const;

    CountingStoreReview review;
    engine::GameObject* canvas = nullptr;
    mt::SoundController* sound = nullptr;
    engine::AudioSource* effects = nullptr;
    mt::GamePlayController* play = nullptr;
    mt::PopupUIGamePlay* hud = nullptr;
    engine::GameObject* input = nullptr;
    mt::ModelController* model = nullptr;
    mt::RotateWithMouse* rotate = nullptr;
};

} // namespace mttest
