// The welcome screen's first-run flags and its routine into the game scene.
#include "screens/PopupWellCome.h"

#include "ads/AdsManager.h"
#include "catalogue/KeyES3Manager.h"
#include "core/UiSound.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/routine/WaitUtils.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/storage/SaveStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace mt {

// Seeds two saved flags, fixes the frame rate and runs the routine that hands over to the game
// scene. Awake writes a flag only where its key is missing, so values from an earlier run stay.
// Start then launches Welcome, which holds the scene's activation back until its wait is over.
void PopupWellCome::Awake() {
    engine::SaveStore& store = engine::SaveStore::Current();
    if (!store.KeyExists(KeyES3Manager::KeyRating)) store.Save(KeyES3Manager::KeyRating, false);
    if (!store.KeyExists(KeyES3Manager::KeyTut)) store.Save(KeyES3Manager::KeyTut, false);
}

void PopupWellCome::Start() {
    engine::Clock& clock = engine::World::Current().GetClock();
    clock.SetTargetFrameRate(kFrameRate);
    clock.SetVSyncCount(0);
    StartCoroutine(Welcome());
}

engine::Routine PopupWellCome::Welcome() {
    const engine::Handle<engine::Image> bar(_imgFillLoading);
    if (bar) bar->SetFillAmount(0.0f);
    co_await engine::WaitUtils::WaitForFrame;

    if (engine::GameObject* templ = engine::Resources::Load(kServicesPath))
        engine::GameObject::DontDestroyOnLoad(engine::GameObject::Instantiate(*templ));
    else engine::Log::Error("PopupWellCome: no '{}' template; the game runs without its services", kServicesPath);
    co_await engine::WaitUtils::WaitForFrame;

    const auto load = engine::World::Current().LoadSceneAsync(kGameScene);
    // Cleared before the routine next suspends; otherwise the scene could take over while the bar
    // is still filling.
    load->allowSceneActivation = false;
    // The handle is read again because the image may have gone during the frame waits. The tween
    // runs beside the routine and lasts as long as the wait below, so both end together.
    if (engine::Image* image = bar.Get()) engine::Tweens::FillAmount(*image, 1.0f, kWaitSeconds).Detach();
    co_await engine::WaitForSeconds{kWaitSeconds};

    if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowAOA(true);
    load->allowSceneActivation = true;
}

void PopupWellCome::OnClickButtonPlay() {
    UiSound::Click();
    GetGameObject().SetActive(false);
}

} // namespace mt
