// The ad manager: start-up of the ad service, the five formats, load back-off, pacing and revenue events.
#include "ads/AdsManager.h"

#include "ads/AdUserId.h"
#include "catalogue/KeyES3Manager.h"
#include "core/GamePlayController.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/routine/WaitUtils.h"
#include "engine/scene/World.h"
#include "engine/storage/PrefsStore.h"
#include "engine/storage/SaveStore.h"
#include "platform/AnalyticsService.h"
#include "platform/AttributionService.h"
#include "platform/Network.h"
#include "platform/OsBridge.h"
#include "platform/Settings.h"
#include "services/AppsFlyerManager.h"
#include "services/RemoteConfigControl.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace mt {

namespace {

using platform::AdFormat;

// Both strings are keys in the preferences store. Renaming one makes existing installs read the
// default again: a run count of 0, or advertisements back on.
constexpr const char* kCountOpenGame = "CountOpenGame";
constexpr const char* kNoAds = "NoAds";
constexpr float kNextLoadDelay = 0.5f;
// Puts the last close far enough back that capping does not hold up the first interstitial: with a
// capping of 30 s the gate opens at -999 + 30 = -969, and the game clock is already past that.
constexpr float kFirstFrameCloseTime = -999.0f;
// Goes with the Wait3Sec in IE_LoopIntersAds: the warning wait is taken off the loop period, so
// the two must change together.
constexpr int kLoopWarningSeconds = 3;

platform::AdMediation* Service() { return platform::AdMediation::Current(); }
const platform::Settings& Ids() { return platform::Settings::Current(); }

// Turns the logic_error thrown when there is no store into a null pointer. Callers then fall back
// to defaults: a run count of 0, advertisements not removed, and writes dropped.
engine::PrefsStore* Prefs() {
    try {
        return &engine::PrefsStore::Current();
    } catch (const std::logic_error&) {
        return nullptr;
    }
}

// A save that cannot be read counts as an unfinished tutorial, so ShowInterstitial shows no ad and
// goes straight on with the caller's action.
bool TutorialFinished() {
    try {
        return engine::SaveStore::Current().Load<bool>(KeyES3Manager::KeyTut, false);
    } catch (const std::exception& e) {
        engine::Log::Error("Interstitial gate: cannot read {}: {}", KeyES3Manager::KeyTut, e.what());
        return false;
    }
}

void SendAttribution(const char* eventName) {
    if (platform::AttributionService* attribution = platform::AttributionService::Current())
        attribution->SendEvent(eventName);
}

double GameNow() { return engine::World::Current().GetClock().Now(); }

// Uses the wall clock, so the result follows changes to the device's time. If the clock was put
// back an hour, it is about -3600, and a test against a positive minimum fails.
double SecondsSince(platform::UtcTime then) {
    return std::chrono::duration<double>(platform::WallClock::Current().UtcNow() - then).count();
}

// What the game calls a unit in events and logs: its format, never its identifier.
const char* UnitName(AdFormat format) {
    switch (format) {
    case AdFormat::Interstitial:
        return "Interstitial";
    case AdFormat::Rewarded:
        return "Rewarded";
    case AdFormat::Banner:
        return "Banner";
    case AdFormat::Mrec:
        return "Mrec";
    case AdFormat::AppOpen:
        return "AppOpen";
    }
    // Reached only by a value outside the five formats. With no default label in the switch, a
    // compiler can warn when a new format is left out.
    return "Unknown";
}

} // namespace

// ---- start-up ----

void AdsManager::Awake() {
    Instance = this;
    platform::AdMediation* ads = Service();
    if (ads == nullptr) return;
    // Registered before InitializeSdk, so that an initialisation that completes during the call
    // still finds its handler.
    ads->OnSdkInitialized.Add(On(&AdsManager::OnSdkInitialized));
    ads->SetUserId(AdUserId::Get());
    ads->SetSdkKey(Ids().maxSdkKey);
    ads->InitializeSdk();
}

void AdsManager::Start() {
    _timeCloseIntersAds = kFirstFrameCloseTime;
    // The count only has to tell the first runs apart: it stops at its top rather than wrap.
    const int count = CountOpenGame();
    SetCountOpenGame(count < std::numeric_limits<int>::max() ? count + 1 : count);
    // Must come before the test below: the flag starts as false and IsCanShowAOA reads it, so in
    // the other order the first app-open ad would not be requested here.
    SetCanShowAOAWhenBackToGame(true);
    if (IsCanShowAOA())
        if (platform::AdMediation* ads = Service()) ads->LoadAd(AdFormat::AppOpen, Ids().appOpenAdUnitId);
}

void AdsManager::OnDestroy() {
    // Clears the handle only if it still points here; another manager that woke later keeps its
    // place.
    if (Instance.Get() == this) Instance = {};
}

void AdsManager::OnSdkInitialized() {
    engine::Log::Info("AppLovin SDK is initialized");
    if (AppsFlyerManager* attribution = AppsFlyerManager::Instance.Get()) attribution->Init();
    else engine::Log::Error("No AppsFlyerManager on the service objects: attribution does not start");
    // The revenue handlers go in before the formats are set up, so they are in place before the
    // loads those set-ups start. App-open is set up whatever _typeAds holds; the other four depend
    // on their bit, so a value of 5 gives banner and rewarded.
    Initialize();
    InitializeAppOpen();
    if (_typeAds & Inters) InitializeInterstitialAds();
    if (_typeAds & Rewarded) InitializeRewardedAds();
    if (_typeAds & Banner) InitializeBannerAds();
    if (_typeAds & Mrec) InitializeMRecAds();
}

void AdsManager::Initialize() {
    // Used without a null test because the only caller is the handler of the service's own
    // initialisation event. The same holds for the app-open, interstitial and rewarded set-up.
    platform::AdMediation* ads = Service();
    const engine::Handle<AdsManager> self(this);
    // One handler per format, so an impression is named after the format it was paid for.
    for (AdFormat format :
         {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner, AdFormat::Mrec, AdFormat::AppOpen})
        ads->Events(format).OnAdRevenuePaid.Add(
            [self, format](const std::string& adUnitId, const platform::AdInfo& info) {
                if (AdsManager* manager = self.Get()) manager->OnAdRevenuePaidEvent(format, adUnitId, info);
            });
}

// Does not add OnSdkInitialized again: the handler from Awake is still registered, and a second
// one would set up each format twice.
void AdsManager::ReInitAdSdk() {
    platform::AdMediation* ads = Service();
    if (ads == nullptr || !platform::Network::IsReachable() || ads->IsInitialized()) return;
    ads->SetSdkKey(Ids().maxSdkKey);
    ads->InitializeSdk();
}

// The rewarded and interstitial loads do nothing until the service reports itself initialised. If
// that happens later, OnSdkInitialized makes those requests for the formats switched on in
// _typeAds.
void AdsManager::TryInitAndRequestAd() {
    ReInitAdSdk();
    LoadRewardedAd();
    LoadInterstitial();
    InitializeBannerAds();
}

// The exponent stops at 6: attempt 1 gives 2 s, attempt 3 gives 8 s, and attempts 6 and 9 both
// give 64 s. Callers raise their counter first, so attempt starts at 1.
float AdsManager::RetryDelay(int attempt) { return static_cast<float>(std::pow(2.0, std::min(6, attempt))); }

// ---- shared state ----

int AdsManager::CountOpenGame() const {
    const engine::PrefsStore* prefs = Prefs();
    return prefs != nullptr ? prefs->GetInt(kCountOpenGame, 0) : 0;
}

void AdsManager::SetCountOpenGame(int value) {
    engine::PrefsStore* prefs = Prefs();
    if (prefs == nullptr) return;
    prefs->SetInt(kCountOpenGame, value);
    prefs->Save();
}

bool AdsManager::IsNoAds() const {
    const engine::PrefsStore* prefs = Prefs();
    return prefs != nullptr && prefs->GetInt(kNoAds, 0) != 0;
}

void AdsManager::RemoveAds() {
    if (engine::PrefsStore* prefs = Prefs()) prefs->SetInt(kNoAds, 1);
    // Otherwise the loop would go on raising its warning for interstitials that IsNoAds now
    // refuses.
    if (_coLoopIntersAds) StopCoroutine(_coLoopIntersAds);
}

bool AdsManager::CheckInternet() const { return platform::Network::IsReachable(); }

void AdsManager::ShowMessage(const std::string& msg) {
    if (platform::OsBridge* os = platform::OsBridge::Current()) os->ShowToast(msg);
}

bool AdsManager::IsCanShowAOA() const {
    const RemoteConfigControl* remote = RemoteConfigControl::Instance.Get();
    const bool switchedOn = remote != nullptr ? remote->open_ad_on_off : RemoteConfigControl::kDefaultOpenAdOnOff;
    // The last term is already false while a full-screen ad is up, so coming back from an ad that
    // sent the game to the background does not put an app-open ad on top of it.
    return switchedOn && !IsNoAds() && _isCanShowAOAWhenBackToGame;
}

void AdsManager::OnApplicationPause(bool paused) {
    if (paused) {
        _timeStartPause = platform::WallClock::Current().UtcNow();
        return;
    }
    // A return needs a trip into the background first; a resume with none before it (or a
    // second one for the same trip) is no return at all.
    if (_timeStartPause == platform::kMinUtcTime) return;
    // The exchange reads the start of the pause and clears it in one step, which is what makes a
    // second resume stop at the test above. With a minimum of 10, 12.5 s away leads to ShowAOA and
    // 9.9 s does not.
    const double away = SecondsSince(std::exchange(_timeStartPause, platform::kMinUtcTime));
    const RemoteConfigControl* remote = RemoteConfigControl::Instance.Get();
    const int minimum =
        remote != nullptr ? remote->time_pause_to_show_AOA : RemoteConfigControl::kDefaultTimePauseToShowAOA;
    if (IsCanShowAOA() && away >= minimum) ShowAOA(false);
}

void AdsManager::OnAdRevenuePaidEvent(AdFormat format, const std::string&, const platform::AdInfo& impressionData) {
    platform::AnalyticsService* analytics = platform::AnalyticsService::Current();
    if (analytics == nullptr) return;
    // The unit name comes from the format bound in Initialize, for example "Mrec", while ad_format
    // passes on the service's own text. The identifier parameter is unnamed and goes unused.
    analytics->LogEvent("ad_impression", {{"ad_platform", std::string("AppLovin")},
                                          {"ad_source", impressionData.networkName},
                                          {"ad_unit_name", std::string(UnitName(format))},
                                          {"ad_format", impressionData.adFormat},
                                          {"value", impressionData.revenue},
                                          {"currency", std::string("USD")}});
}

// ---- interstitial ----

void AdsManager::InitializeInterstitialAds() {
    platform::AdMediation::FormatEvents& events = Service()->Events(AdFormat::Interstitial);
    events.OnAdLoaded.Add(On(&AdsManager::OnInterstitialLoadedEvent));
    events.OnAdLoadFailed.Add(On(&AdsManager::OnInterstitialLoadFailedEvent));
    events.OnAdDisplayed.Add(On(&AdsManager::OnInterstitialDisplayedEvent));
    events.OnAdDisplayFailed.Add(On(&AdsManager::OnInterstitialAdFailedToDisplayEvent));
    events.OnAdHidden.Add(On(&AdsManager::OnInterstitialHiddenEvent));
    LoadInterstitial();
}

void AdsManager::LoadInterstitial() {
    engine::Log::Info("Load Full Ads");
    platform::AdMediation* ads = Service();
    if (ads == nullptr || !ads->IsInitialized()) return;
    if (ads->IsAdReady(AdFormat::Interstitial, Ids().interstitialAdUnitId)) {
        engine::Log::Info("Load Full Ads - AdsIsReady - Not Load");
        return;
    }
    ads->LoadAd(AdFormat::Interstitial, Ids().interstitialAdUnitId);
}

// Ends in one of three ways. A closed gate runs actionDone at once; an open gate with no ad ready
// asks for a load and then runs it; an ad that is shown keeps it in _callBackInters until the
// hidden or display-failed event. A new exit must also run the action, or the caller's flow stops
// there.
void AdsManager::ShowInterstitial(std::function<void()> actionDone, const std::string&, bool ignoreCapping) {
    SendAttribution("af_inters_call_show");
    const bool tutorialFinished = TutorialFinished();
    SetCanShowAOAWhenBackToGame(false);
    const RemoteConfigControl* remote = RemoteConfigControl::Instance.Get();
    const int capping =
        remote != nullptr ? remote->inter_ad_capping_time : RemoteConfigControl::kDefaultInterAdCappingTime;
    // With the last close at 100 s and a capping of 30 s, requests pass from 130 s on. The epsilon
    // keeps a request made right on the limit from failing through rounding, as the close time is
    // stored as a float.
    const bool timePassed = ignoreCapping || GameNow() + engine::kTimeEpsilon >= double(_timeCloseIntersAds) + capping;
    if (!(timePassed && !IsNoAds() && tutorialFinished && FirstColouringAllowsAnAd())) {
        engine::Log::Info("miss time");
        // If this request came while another ad is on screen, this only records the wish; the
        // effective flag stays false until that ad is gone.
        SetCanShowAOAWhenBackToGame(true);
        actionDone();
        return;
    }
    // Done before it is known whether an ad is ready, so the exit without an ad has to undo it
    // through RestoreAutoFill.
    PauseAutoFill();
    SendAttribution("af_inters_passed_capping_time");
    platform::AdMediation* ads = Service();
    // One interstitial at a time: while one is on screen its action is pending, and a second
    // request goes on as if none were ready, so neither action is lost.
    if (ads != nullptr && !_callBackInters && ads->IsAdReady(AdFormat::Interstitial, Ids().interstitialAdUnitId)) {
        SendAttribution("af_inters_available");
        engine::Log::Info("ad ready, show ad");
        // The action and the on-screen mark are both set before ShowAd, so a hidden or failed
        // event raised during that call finds them. The move happens only on this path, which
        // leaves actionDone intact for the call at the end.
        _callBackInters = std::move(actionDone);
        SetOnScreen(AdFormat::Interstitial, true);
        ads->ShowAd(AdFormat::Interstitial, Ids().interstitialAdUnitId, "", "");
        return;
    }
    LoadInterstitial();
    SetCanShowAOAWhenBackToGame(true);
    engine::Log::Info("ad not ready");
    // Comes before the action, so the action sees the play controller's earlier setting. With
    // another interstitial pending it changes nothing.
    RestoreAutoFill();
    actionDone();
}

void AdsManager::PauseAutoFill() {
    GamePlayController* play = GamePlayController::I();
    if (play == nullptr) return;
    // Keeps only the first value. If auto-fill was running, false is saved and the flag becomes
    // true; a second request while the ad is up must not save that true, or auto-fill would stay
    // paused afterwards.
    if (!_autoFillPauseBefore) _autoFillPauseBefore = play->isPauseAutoFill;
    play->isPauseAutoFill = true;
}

void AdsManager::RestoreAutoFill() {
    if (_callBackInters) return; // the interstitial on screen still holds the pause
    GamePlayController* play = GamePlayController::I();
    if (play != nullptr && _autoFillPauseBefore) play->isPauseAutoFill = *_autoFillPauseBefore;
    // The saved value is dropped even when the play controller is gone, so it cannot be applied to
    // a later one.
    _autoFillPauseBefore.reset();
}

void AdsManager::OnInterstitialLoadedEvent(const std::string&, const platform::AdInfo&) {
    _interstitialRetryAttempt = 0;
}

void AdsManager::OnInterstitialLoadFailedEvent(const std::string&, const platform::AdError&) {
    ++_interstitialRetryAttempt;
    // The counter is cleared by the next successful load, so the wait grows only over consecutive
    // failures: the third in a row waits 8 s.
    Invoke(&AdsManager::LoadInterstitial, RetryDelay(_interstitialRetryAttempt));
}

void AdsManager::OnInterstitialDisplayedEvent(const std::string&, const platform::AdInfo&) {
    SendAttribution("af_inters_displayed");
}

void AdsManager::OnInterstitialAdFailedToDisplayEvent(const std::string&, const platform::AdError&,
                                                      const platform::AdInfo&) {
    // Emptying _callBackInters first matters twice: RestoreAutoFill returns early while it is set,
    // and a repeated event finds no action to run again.
    if (std::function<void()> action = std::exchange(_callBackInters, {})) {
        RestoreAutoFill();
        action();
    }
    SetCanShowAOAWhenBackToGame(true);
    Invoke(&AdsManager::LoadInterstitial, kNextLoadDelay);
    // Last, because clearing the on-screen mark may run the actions queued by
    // RunWhenFullScreenClosed, and these should find the app-open flag already settled.
    ForgetFailedShow(AdFormat::Interstitial);
}

void AdsManager::OnInterstitialHiddenEvent(const std::string&, const platform::AdInfo&) {
    // Capping and auto-fill change only when an action was pending, so a repeated hidden event
    // does not move the close time.
    if (std::function<void()> action = std::exchange(_callBackInters, {})) {
        action();
        _timeCloseIntersAds = static_cast<float>(GameNow());
        // Unlike a failed show, a completed ad does not bring back the saved value: it is thrown
        // away and auto-fill is set running.
        _autoFillPauseBefore.reset();
        if (GamePlayController* play = GamePlayController::I()) play->isPauseAutoFill = false;
    }
    SetCanShowAOAWhenBackToGame(true);
    Invoke(&AdsManager::LoadInterstitial, kNextLoadDelay);
    SetOnScreen(AdFormat::Interstitial, false);
}

void AdsManager::StartLoopIntersAds() {
    // Stops the round in progress first, so two loops never run side by side, however often
    // callers start it.
    if (_coLoopIntersAds) StopCoroutine(_coLoopIntersAds);
    _coLoopIntersAds = StartCoroutine(IE_LoopIntersAds());
}

void AdsManager::StopLoopIntersAds() {
    if (_coLoopIntersAds) StopCoroutine(_coLoopIntersAds);
}

// Runs a single round; the callback given to ShowInterstitial starts the next. With a period of 30
// s it waits 27 s, gives the warning, waits 3 s more and makes the request at 30 s.
engine::Routine AdsManager::IE_LoopIntersAds() {
    const RemoteConfigControl* remote = RemoteConfigControl::Instance.Get();
    const int period = remote != nullptr ? remote->inter_ad_loop_time : RemoteConfigControl::kDefaultInterAdLoopTime;
    co_await engine::WaitForSeconds{static_cast<float>(period - kLoopWarningSeconds)};
    platform::AdMediation* ads = Service();
    // The warning is raised only when an ad is ready now. Otherwise a load is started, and the
    // request still follows 3 s later in case it has arrived.
    if (ads != nullptr && ads->IsAdReady(AdFormat::Interstitial, Ids().interstitialAdUnitId))
        OnPrepareShowLoopIntersAds.Raise(true);
    else LoadInterstitial();
    co_await engine::WaitUtils::Wait3Sec;
    // The callback may run when an ad closes, long after this routine has ended, so it holds a
    // handle and not a bare this. The event is static and is raised even if the manager is gone.
    engine::Handle<AdsManager> self(this);
    // Capping applies to the loop as well. A refused request still runs the callback, so the loop
    // goes on to its next round.
    ShowInterstitial(
        [self] {
            OnPrepareShowLoopIntersAds.Raise(false);
            if (AdsManager* manager = self.Get()) manager->StartLoopIntersAds();
        },
        "loop_ads", false);
}

// ---- rewarded ----

void AdsManager::InitializeRewardedAds() {
    platform::AdMediation::FormatEvents& events = Service()->Events(AdFormat::Rewarded);
    events.OnAdLoaded.Add(On(&AdsManager::OnRewardedAdLoadedEvent));
    events.OnAdLoadFailed.Add(On(&AdsManager::OnRewardedAdLoadFailedEvent));
    events.OnAdDisplayed.Add(On(&AdsManager::OnRewardedAdDisplayedEvent));
    events.OnAdDisplayFailed.Add(On(&AdsManager::OnRewardedAdFailedToDisplayEvent));
    events.OnAdClicked.Add(On(&AdsManager::OnRewardedAdClickedEvent));
    events.OnAdHidden.Add(On(&AdsManager::OnRewardedAdHiddenEvent));
    events.OnAdReceivedReward.Add(On(&AdsManager::OnRewardedAdReceivedRewardEvent));
    Invoke(&AdsManager::LoadRewardedAd, kNextLoadDelay);
}

void AdsManager::LoadRewardedAd() {
    platform::AdMediation* ads = Service();
    if (ads != nullptr && ads->IsInitialized()) ads->LoadAd(AdFormat::Rewarded, Ids().rewardedAdUnitId);
}

bool AdsManager::AdsRewardedRedy() const {
    const platform::AdMediation* ads = Service();
    return ads != nullptr && ads->IsAdReady(AdFormat::Rewarded, Ids().rewardedAdUnitId);
}

// Does not look at IsNoAds, the interstitial capping or the limit before the first colouring. The
// action waits in _callBackReward for the reward event; the hidden event does not run it.
void AdsManager::ShowRewarded(std::function<void()> actionDone, const std::string&) {
    SetCanShowAOAWhenBackToGame(false);
    SendAttribution("af_rewarded_call_show");
    if (!AdsRewardedRedy()) {
        // A button that does nothing looks broken: say why, and have one ready for the next press.
        ShowMessage(kNoVideoToast);
        LoadRewardedAd();
        return;
    }
    SendAttribution("af_rewarded_available");
    // Replaces an action left by an earlier ad that was closed without a reward, so that action
    // cannot run on this ad's reward.
    _callBackReward = std::move(actionDone);
    SetOnScreen(AdFormat::Rewarded, true);
    Service()->ShowAd(AdFormat::Rewarded, Ids().rewardedAdUnitId, "", "");
}

void AdsManager::OnRewardedAdLoadedEvent(const std::string&, const platform::AdInfo&) {
    engine::Log::Info("Rewarded ad loaded");
    _rewardedRetryAttempt = 0;
}

void AdsManager::OnRewardedAdLoadFailedEvent(const std::string&, const platform::AdError&) {
    ++_rewardedRetryAttempt;
    Invoke(&AdsManager::LoadRewardedAd, RetryDelay(_rewardedRetryAttempt));
}

void AdsManager::OnRewardedAdDisplayedEvent(const std::string&, const platform::AdInfo&) {
    SendAttribution("af_rewarded_ad_displayed");
}

void AdsManager::OnRewardedAdFailedToDisplayEvent(const std::string&, const platform::AdError&,
                                                  const platform::AdInfo&) {
    Invoke(&AdsManager::LoadRewardedAd, kNextLoadDelay);
    SetCanShowAOAWhenBackToGame(true);
    // Calls SetOnScreen and not ForgetFailedShow, because a rewarded ad is not counted in
    // _adsBeforeColouring and there is nothing to give back.
    SetOnScreen(AdFormat::Rewarded, false);
}

void AdsManager::OnRewardedAdClickedEvent(const std::string&, const platform::AdInfo&) {
    engine::Log::Info("Rewarded ad clicked");
}

void AdsManager::OnRewardedAdHiddenEvent(const std::string&, const platform::AdInfo&) {
    _timeCloseIntersAds = static_cast<float>(GameNow());
    Invoke(&AdsManager::LoadRewardedAd, kNextLoadDelay);
    SetCanShowAOAWhenBackToGame(true);
    // Queued actions may run inside this call, so the capping time and the app-open flag are set
    // before it.
    SetOnScreen(AdFormat::Rewarded, false);
}

void AdsManager::OnRewardedAdReceivedRewardEvent(const std::string&, const platform::AdReward&,
                                                 const platform::AdInfo&) {
    // Taken before it runs: a repeated or late reward event finds nothing to run again.
    if (std::function<void()> action = std::exchange(_callBackReward, {})) action();
    // If the reward comes while the ad is still up, the effective flag stays false and turns true
    // when the hidden event clears the on-screen mark.
    SetCanShowAOAWhenBackToGame(true);
    SendAttribution("af_rewarded_ad_completed");
}

// ---- banner, MREC, app-open ----

void AdsManager::InitializeBannerAds() {
    platform::AdMediation* ads = Service();
    if (ads == nullptr) return;
    // This method runs again after each failed load and from TryInitAndRequestAd. Without the flag
    // each pass would add another pair of handlers, and one failure would then schedule several
    // retries.
    if (!_bannerHandlersRegistered) {
        _bannerHandlersRegistered = true;
        ads->Events(AdFormat::Banner).OnAdLoaded.Add(On(&AdsManager::OnBannerAdLoadedEvent));
        ads->Events(AdFormat::Banner).OnAdLoadFailed.Add(On(&AdsManager::OnBannerAdLoadFailedEvent));
    }
    Invoke(&AdsManager::LoadBanner, kNextLoadDelay);
}

void AdsManager::LoadBanner() {
    platform::AdMediation* ads = Service();
    if (ads == nullptr) return;
    const std::string& unit = Ids().bannerAdUnitId;
    // The view is created before the calls that configure it by its unit, and shown last. With
    // advertisements removed it is still created, but ShowBanner leaves it unshown.
    ads->CreateAdView(AdFormat::Banner, unit, platform::AdViewPosition::BottomCenter);
    ads->SetBannerExtraParameter(unit, "adaptive_banner", "false");
    ads->SetBannerBackgroundColor(unit, {0.0f, 0.0f, 0.0f, 1.0f});
    ads->SetBannerWidth(unit, static_cast<float>(engine::Input::ScreenWidth()));
    ShowBanner();
}

void AdsManager::ShowBanner() {
    platform::AdMediation* ads = Service();
    if (ads != nullptr && !IsNoAds()) ads->ShowAdView(AdFormat::Banner, Ids().bannerAdUnitId);
}

void AdsManager::HideBanner() {
    if (platform::AdMediation* ads = Service()) ads->HideAdView(AdFormat::Banner, Ids().bannerAdUnitId);
}

void AdsManager::OnBannerAdLoadedEvent(const std::string&, const platform::AdInfo&) {
    _bannerRetryAttempt = 0;
    engine::Log::Info("Banner Loaded:{}", UnitName(AdFormat::Banner));
}

void AdsManager::OnBannerAdLoadFailedEvent(const std::string&, const platform::AdError&) {
    ++_bannerRetryAttempt;
    // Goes back through InitializeBannerAds, which adds its own half second: after the third
    // failure in a row the banner is tried again in 8 + 0.5 s.
    Invoke(&AdsManager::InitializeBannerAds, RetryDelay(_bannerRetryAttempt));
}

void AdsManager::InitializeMRecAds() {
    // Only creates the view; it appears when ShowMRec is called.
    if (platform::AdMediation* ads = Service())
        ads->CreateAdView(AdFormat::Mrec, Ids().mrecAdUnitId, platform::AdViewPosition::Centered);
}

void AdsManager::ShowMRec() {
    platform::AdMediation* ads = Service();
    if (ads != nullptr && !IsNoAds()) ads->ShowAdView(AdFormat::Mrec, Ids().mrecAdUnitId);
}

void AdsManager::HideMRec() {
    if (platform::AdMediation* ads = Service()) ads->HideAdView(AdFormat::Mrec, Ids().mrecAdUnitId);
}

void AdsManager::PlaceMRec(glm::vec2 origin, glm::vec2 size) {
    if (platform::AdMediation* ads = Service()) ads->SetAdViewPlace(AdFormat::Mrec, Ids().mrecAdUnitId, origin, size);
}

// App-open has no back-off of its own. The next load is asked for when an ad is dismissed, or when
// ShowAppOpen finds none ready.
void AdsManager::InitializeAppOpen() {
    platform::AdMediation::FormatEvents& events = Service()->Events(AdFormat::AppOpen);
    events.OnAdHidden.Add(On(&AdsManager::OnAppOpenDismissedEvent));
    events.OnAdDisplayFailed.Add(On(&AdsManager::OnAppOpenDisplayFailedEvent));
}

void AdsManager::ShowAOA(bool isFirstTime) {
    if (isFirstTime) {
        // Start has already counted the current run, so the first run reads 1 and shows nothing,
        // and the second reads 2 and may show an ad. Without a preferences store the count stays
        // 0.
        if (CountOpenGame() >= 2) ShowAppOpen();
        return;
    }
    const RemoteConfigControl* remote = RemoteConfigControl::Instance.Get();
    const int capping =
        remote != nullptr ? remote->open_ad_capping_time : RemoteConfigControl::kDefaultOpenAdCappingTime;
    // The remote switch is not checked here; OnApplicationPause asks IsCanShowAOA before it calls.
    if (SecondsSince(_timeCloseAds) >= capping) ShowAppOpen();
}

void AdsManager::ShowAppOpen() {
    platform::AdMediation* ads = Service();
    if (ads == nullptr || IsNoAds() || !FirstColouringAllowsAnAd()) return;
    const std::string& unit = Ids().appOpenAdUnitId;
    if (ads->IsAdReady(AdFormat::AppOpen, unit)) {
        SetOnScreen(AdFormat::AppOpen, true);
        ads->ShowAd(AdFormat::AppOpen, unit, "", "");
    } else {
        // Nothing is shown this time, and no caller waits for an answer; the load serves a later
        // call.
        ads->LoadAd(AdFormat::AppOpen, unit);
    }
}

void AdsManager::OnAppOpenDismissedEvent(const std::string&, const platform::AdInfo&) {
    if (platform::AdMediation* ads = Service()) ads->LoadAd(AdFormat::AppOpen, Ids().appOpenAdUnitId);
    _timeCloseAds = platform::WallClock::Current().UtcNow();
    // Any full-screen close starts the interstitial capping, or an interstitial could follow at once.
    _timeCloseIntersAds = static_cast<float>(GameNow());
    SetOnScreen(AdFormat::AppOpen, false);
}

void AdsManager::OnAppOpenDisplayFailedEvent(const std::string&, const platform::AdError&, const platform::AdInfo&) {
    ForgetFailedShow(AdFormat::AppOpen);
}

// ---- what the full-screen formats share ----

void AdsManager::SetCanShowAOAWhenBackToGame(bool value) {
    // Two values are kept: what the events last asked for, and what holds now. A true set while an
    // ad is up is remembered here, and SetOnScreen applies it once the last ad is gone.
    _canShowAOAOnceClosed = value;
    _isCanShowAOAWhenBackToGame = value && !IsFullScreenAdOnScreen();
}

void AdsManager::SetOnScreen(AdFormat format, bool onScreen) {
    const auto bit = static_cast<std::size_t>(format);
    // A repeated event for the same format stops here, so it neither counts an ad twice nor runs
    // the queue again.
    if (_fullScreenOnScreen.test(bit) == onScreen) return;
    _fullScreenOnScreen.set(bit, onScreen);
    const bool forced = format == AdFormat::Interstitial || format == AdFormat::AppOpen;
    // Counted when the show is requested, so a second forced ad is refused from that moment;
    // ForgetFailedShow takes the count back if the show fails.
    if (forced && !_playerColoured && onScreen) ++_adsBeforeColouring;
    _isCanShowAOAWhenBackToGame = _canShowAOAOnceClosed && !IsFullScreenAdOnScreen();
    // Each format has its own bit, so with two ads open the queue waits for both to close.
    if (IsFullScreenAdOnScreen()) return;
    // The list is moved out before it runs, so an action that calls RunWhenFullScreenClosed adds
    // to a fresh list and not to the one being walked.
    for (std::function<void()>& action : std::exchange(_afterFullScreen, {}))
        action();
}

void AdsManager::ForgetFailedShow(AdFormat format) {
    // An ad that never reached the screen does not use up the one allowed before the first colouring.
    if (_fullScreenOnScreen.test(static_cast<std::size_t>(format)) && !_playerColoured && _adsBeforeColouring > 0)
        --_adsBeforeColouring;
    SetOnScreen(format, false);
}

void AdsManager::RunWhenFullScreenClosed(std::function<void()> action) {
    if (IsFullScreenAdOnScreen()) _afterFullScreen.push_back(std::move(action));
    else action();
}

void AdsManager::OnPlayerColoured() { _playerColoured = true; }

// Before the first colouring a count of 0 lets one ad through; the show raises it to 1 and closes
// the gate until OnPlayerColoured opens it for good.
bool AdsManager::FirstColouringAllowsAnAd() const { return _playerColoured || _adsBeforeColouring == 0; }

} // namespace mt
