// The looped interstitial's countdown banner.
#include "ads/AdsWarning.h"

#include "ads/AdsManager.h"
#include "engine/routine/WaitUtils.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace mt {

// Slides a banner in and counts down on its label when AdsManager announces true, then slides it
// out when the count ends or on false. It listens from enable to disable, and the callback goes
// through a handle, so it does nothing once the handle yields null.
void AdsWarning::Awake() { _rect = GetComponent<engine::RectTransform>(); }

void AdsWarning::OnEnable() {
    engine::Handle<AdsWarning> self(this);
    subscription_ = AdsManager::OnPrepareShowLoopIntersAds.Add([self](bool show) {
        if (AdsWarning* warning = self.Get()) warning->OnPrepareShow(show);
    });
}

void AdsWarning::OnDisable() { AdsManager::OnPrepareShowLoopIntersAds.Remove(subscription_); }

void AdsWarning::OnCloned(const engine::CloneMap& map) { _tmpContent = map.Remap(_tmpContent); }

void AdsWarning::OnPrepareShow(bool show) {
    if (show) Show();
    else SlideTo(_posHide);
}

void AdsWarning::Show() {
    SlideTo(_posShow);
    // A repeated announcement restarts the count; two countdowns at once would both write the
    // label.
    StopAllCoroutines();
    StartCoroutine(IE_CountDown());
}

void AdsWarning::Hide() { SlideTo(_posHide); }

void AdsWarning::SlideTo(glm::vec3 position) {
    if (engine::RectTransform* rect = _rect.Get())
        engine::Tweens::AnchorPos(*rect, glm::vec2(position), _time).Detach();
}

engine::Routine AdsWarning::IE_CountDown() {
    // Four passes show 3, 2, 1 and 0, each followed by its wait, so the slide out begins about
    // four seconds in.
    for (int i = 3; i >= 0; --i) {
        if (engine::Text* label = _tmpContent.Get()) label->SetText(fmt::format("Ads start after : {}s", i));
        co_await engine::WaitUtils::Wait1Sec;
    }
    SlideTo(_posHide);
}

} // namespace mt
