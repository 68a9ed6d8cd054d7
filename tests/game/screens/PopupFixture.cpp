// The popups' test run.
#include "game/screens/PopupFixture.h"

#include "audio/SoundController.h"
#include "core/GamePlayController.h"
#include "core/ModelController.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "view/PopupUIGamePlay.h"
#include "view/RotateWithMouse.h"

#include <algorithm>

namespace mttest {

namespace {

// Builds the sound controller on an inactive root and activates it last, so that its sources and
// clips are in place by then. The effects source is also handed back through the parameter,
// because Clicks reads its one-shot count.
mt::SoundController* MakeSound(engine::AudioSource*& effects) {
    engine::GameObject* root = engine::GameObject::Create("SoundController");
    root->SetActive(false);
    auto* controller = root->AddComponent<mt::SoundController>();
    effects = engine::GameObject::Create("soundSource", &root->GetTransform())->AddComponent<engine::AudioSource>();
    controller->soundSource = effects;
    controller->musicSource =
        engine::GameObject::Create("musicSource", &root->GetTransform())->AddComponent<engine::AudioSource>();
    auto clips = std::make_shared<mt::SoundData>();
    // Click is the only sound in the collection, and its clip is marked as loaded.
    clips->soundCollection[mt::SoundType::Click] =
        std::make_shared<engine::AudioClip>(engine::AudioClip{"click", 0.2f, engine::AudioDataLoadState::Loaded});
    controller->EffectSoundData(clips);
    controller->musicData = clips;
    root->SetActive(true);
    return controller;
}

} // namespace

PopupFixture::PopupFixture() {
    // Installed before Launch, so that whatever starts with the services finds this review
    // service.
    platform::StoreReviewService::SetCurrent(&review);
    Launch();
    ads.CompleteInit();
    // A rewarded ad is ready by default; a test for the missing ad has to switch this off.
    ads.ready[platform::AdFormat::Rewarded] = true;
    canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    sound = MakeSound(effects);

    play = &PlayController();
    engine::GameObject* hudObject = engine::GameObject::Create("PopupUIGamePlay");
    // The HUD object is not activated here. Its child InputController is therefore inactive in the
    // hierarchy even when its own flag is on, so tests must ask ActiveSelf.
    hudObject->SetActive(false);
    hud = hudObject->AddComponent<mt::PopupUIGamePlay>();
    input = engine::GameObject::Create("InputController", &hudObject->GetTransform());
    hud->InputController = input;
    hud->gamePlayController = play;
    play->UIGamePlay = hud;
    model = engine::GameObject::Create("Model")->AddComponent<mt::ModelController>();
    play->model = model;
    engine::GameObject* rotateObject = engine::GameObject::Create("RotateWithMouse");
    rotateObject->SetActive(false);
    rotate = rotateObject->AddComponent<mt::RotateWithMouse>();
    play->RotateWithMouse = rotate;
}

// Services are shut down first, then the static pointer is cleared, because the review member is
// destroyed once this body ends.
PopupFixture::~PopupFixture() {
    Shutdown();
    platform::StoreReviewService::SetCurrent(nullptr);
}

engine::Transform* PopupFixture::Canvas() const { return &canvas->GetTransform(); }

// Counts each one-shot on the effects source, whichever clip it plays.
int PopupFixture::Clicks() const { return effects->OneShotCount(); }

// Counts logged calls to show an ad, whether or not one appeared.
int PopupFixture::InterstitialRequests() const {
    return static_cast<int>(std::count(attribution.events.begin(), attribution.events.end(), "af_inters_call_show"));
}

int PopupFixture::RewardedRequests() const {
    return static_cast<int>(std::count(attribution.events.begin(), attribution.events.end(), "af_rewarded_call_show"));
}

// Raises the reward before the hidden event, as for an ad watched to its end. A button must have
// started the ad beforehand.
void PopupFixture::WatchRewarded() {
    platform::AdMediation::FormatEvents& events = ads.Events(platform::AdFormat::Rewarded);
    events.OnAdReceivedReward.Raise("2000000000000002", platform::AdReward{"gold", 1}, platform::AdInfo{});
    events.OnAdHidden.Raise("2000000000000002", platform::AdInfo{});
}

// The fallback of -1 tells a missing key from a stored zero.
int PopupFixture::Stored(const std::string& key) const { return save->Load<int>(key, -1); }

} // namespace mttest
