// The loading screen's wait and its direct load of the game scene.
#include "screens/LoadingController.h"

#include "ads/AdsManager.h"
#include "engine/routine/WaitUtils.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace mt {

// Sets the frame pacing, then runs one coroutine that fills the bar, may ask for an ad and loads
// the game scene.
void LoadingController::Start() {
    engine::Clock& clock = engine::World::Current().GetClock();
    clock.SetTargetFrameRate(kFrameRate);
    clock.SetVSyncCount(0);
    StartCoroutine(Load());
}

engine::Routine LoadingController::Load() {
    float wait = kShortWaitSeconds;
    const engine::Handle<engine::Image> bar(_imgFillLoading);
    if (bar) bar->SetFillAmount(0.0f);
    co_await engine::WaitUtils::WaitForFrame;

    AdsManager* ads = AdsManager::Instance.Get();
    if (ads != nullptr && ads->CountOpenGame() >= 2 && ads->IsCanShowAOA()) wait = kLongWaitSeconds;
    // The fill runs detached beside the wait and lasts just as long, so the bar is full when the
    // wait ends.
    if (engine::Image* image = bar.Get()) engine::Tweens::FillAmount(*image, 1.0f, wait).Detach();
    co_await engine::WaitForSeconds{wait};

    // The wait length doubles as the record that an ad was due. The manager is looked up again
    // because it may have gone during the wait.
    if (wait == kLongWaitSeconds)
        if (AdsManager* later = AdsManager::Instance.Get()) later->ShowAOA(true);
    engine::World::Current().LoadScene(kGameScene);
}

} // namespace mt
