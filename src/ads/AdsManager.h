// The one component through which the game shows advertisements: five formats, back-off and pacing.
#pragma once

#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/Component.h"
#include "platform/AdMediation.h"
#include "platform/Event.h"
#include "platform/WallClock.h"

#include <glm/vec2.hpp>

#include <bitset>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mt {

// Lives on the persistent service object; Instance is set when it wakes. It drives the installed
// ad mediation service (none installed: nothing ever initialises and every request continues
// the caller's flow as "not ready"). All of it runs on the main thread, including the service's
// events, delayed calls and the loop; delays and the interstitial capping use the game clock,
// app-open capping and time in the background use UTC date-times.
// Unit identifiers and the SDK key come from the deployment settings and are never logged or
// sent in events; an impression's unit is reported by the name of the format that made it.
// Every full-screen close (interstitial, rewarded, app-open) starts the interstitial capping, and
// until the player first colours a marble in a run at most one interstitial or app-open ad shows.
class AdsManager : public engine::Cloneable<AdsManager> {
public:
    // Which formats are set up once the ad service has initialised (flags).
    enum TypeAds : int { Banner = 1, Inters = 2, Rewarded = 4, Mrec = 8 };

    static inline engine::Handle<AdsManager> Instance;
    // true: a looped interstitial will be requested in 3 s; false: the looped request has ended.
    static inline platform::Event<bool> OnPrepareShowLoopIntersAds;

    int _typeAds = 0; // TypeAds flags, set on the service template

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // The run counter in the preferences store ("CountOpenGame"); setting it flushes the store.
    int CountOpenGame() const;
    void SetCountOpenGame(int value);
    bool IsNoAds() const;
    // Advertisements removed for good ("NoAds"); stops the interstitial loop. Rewarded ads stay.
    void RemoveAds();
    // False only when the network is reported as not reachable.
    bool CheckInternet() const;
    void ShowMessage(const std::string& msg);
    // After a lost connection: initialise again if needed, then ask for rewarded, interstitial and banner.
    void TryInitAndRequestAd();
    // App-open allowed by the remote switch, not removed, and no full-screen request in progress.
    bool IsCanShowAOA() const;

    // App-open: isFirstTime from the start-up screens (from the second run on), false on return.
    void ShowAOA(bool isFirstTime);
    void ShowAppOpen();
    void OnAppOpenDismissedEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);

    // Interstitial: actionDone runs exactly once, when the ad closes or at once when none is shown.
    void LoadInterstitial();
    void ShowInterstitial(std::function<void()> actionDone, const std::string& position, bool ignoreCapping);
    void StartLoopIntersAds();
    void StopLoopIntersAds();

    // Rewarded: actionDone runs once, only when the reward is granted. With none ready the player
    // is told so by a toast and the next one is asked for.
    bool AdsRewardedRedy() const;
    void ShowRewarded(std::function<void()> actionDone, const std::string& position);

    // Whether an interstitial, rewarded or app-open ad is on screen (shown, not yet hidden).
    bool IsFullScreenAdOnScreen() const { return _fullScreenOnScreen.any(); }
    // Runs action at once when no full-screen ad is on screen, else once the last one is hidden.
    void RunWhenFullScreenClosed(std::function<void()> action);
    // The player has coloured a marble: the run's first full-screen ad may be followed by others.
    void OnPlayerColoured();

    void ShowBanner();
    void HideBanner();
    void InitializeMRecAds();
    void ShowMRec();
    void HideMRec();
    // Where the MREC goes: a rectangle of screen pixels (origin bottom left) it is scaled into.
    void PlaceMRec(glm::vec2 origin, glm::vec2 size);

    static constexpr const char* kNoVideoToast = "No video available right now";

private:
    // A handler for a service event that reaches this component only while it exists.
    template <class... Args>
    auto On(void (AdsManager::*method)(Args...)) {
        engine::Handle<AdsManager> self(this);
        return [self, method](Args... args) {
            if (AdsManager* manager = self.Get()) (manager->*method)(args...);
        };
    }

    void OnSdkInitialized();
    void Initialize();
    void InitializeAppOpen();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds();
    void ReInitAdSdk();
    void LoadRewardedAd();
    void LoadBanner();
    engine::Routine IE_LoopIntersAds();
    void OnAdRevenuePaidEvent(platform::AdFormat format, const std::string& adUnitId,
                              const platform::AdInfo& impressionData);
    void OnAppOpenDisplayFailedEvent(const std::string& adUnitId, const platform::AdError& error,
                                     const platform::AdInfo& adInfo);

    void OnInterstitialLoadedEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);
    void OnInterstitialLoadFailedEvent(const std::string& adUnitId, const platform::AdError& error);
    void OnInterstitialDisplayedEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);
    void OnInterstitialAdFailedToDisplayEvent(const std::string& adUnitId, const platform::AdError& error,
                                              const platform::AdInfo& adInfo);
    void OnInterstitialHiddenEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);

    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);
    void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const platform::AdError& error);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const platform::AdError& error,
                                          const platform::AdInfo& adInfo);
    void OnRewardedAdClickedEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);
    void OnRewardedAdHiddenEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const platform::AdReward& reward,
                                         const platform::AdInfo& adInfo);

    void OnBannerAdLoadedEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);
    void OnBannerAdLoadFailedEvent(const std::string& adUnitId, const platform::AdError& error);

    void PauseAutoFill();
    void RestoreAutoFill();
    // The suppression flag as the ad events set it; it reads false while a full-screen ad is on screen.
    void SetCanShowAOAWhenBackToGame(bool value);
    void SetOnScreen(platform::AdFormat format, bool onScreen);
    void ForgetFailedShow(platform::AdFormat format);
    // Before the run's first colouring, one interstitial or app-open ad at most.
    bool FirstColouringAllowsAnAd() const;
    // Load back-off: the retry after 2, 4, ..., 64, 64, ... s of consecutive failures.
    static float RetryDelay(int attempt);

    std::function<void()> _callBackReward;
    std::function<void()> _callBackInters;
    int _interstitialRetryAttempt = 0;
    int _bannerRetryAttempt = 0;
    int _rewardedRetryAttempt = 0;
    platform::UtcTime _timeCloseAds = platform::kMinUtcTime;
    platform::UtcTime _timeStartPause = platform::kMinUtcTime;
    float _timeCloseIntersAds = 0.0f;
    bool _isCanShowAOAWhenBackToGame = false;
    engine::RoutineId _coLoopIntersAds;
    bool _bannerHandlersRegistered = false;
    bool _canShowAOAOnceClosed = false; // the flag's value once no full-screen ad is on screen
    std::bitset<platform::kAdFormatCount> _fullScreenOnScreen;
    std::vector<std::function<void()>> _afterFullScreen;
    bool _playerColoured = false;
    int _adsBeforeColouring = 0;
    // What the play controller's auto-fill pause was before an allowed interstitial request,
    // until that request ends with an ad closed or none on screen.
    std::optional<bool> _autoFillPauseBefore;
};

} // namespace mt
